// Fuzzes a UI package description: the input is package.json of a package folder, which the
// toolkit loads as it loads a shipped one; then every item of the package is made, and all of
// it destroyed again. No object may outlive its package.
#include <memory>

#include "FuzzSupport.h"
#include "platform/Log.h"
#include "ui/GObject.h"
#include "ui/UIPackage.h"

using namespace acre;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::setStderr(false);
    const std::filesystem::path& scratch = fuzz::freshScratch();
    std::filesystem::create_directories(scratch / "ui/Fuzz");
    fuzz::writeFile(scratch / "ui/Fuzz/package.json",
                    std::string_view(reinterpret_cast<const char*>(data), size));
    UIPackage::setResolver(
        [&scratch](const std::string& relative) -> std::optional<std::filesystem::path> {
            auto path = scratch / relative;
            if (std::filesystem::exists(path)) return path;
            return std::nullopt;
        });
    if (const UIPackage* package = UIPackage::addPackage("ui/Fuzz")) {
        for (const auto& item : package->items()) UIPackage::createObject(*item);
    }
    UIPackage::removeAllPackages();
    GObject::destroyRemoved();
    if (GObject::liveCount() != 0)
        fuzz::fail(std::to_string(GObject::liveCount()) + " objects outlived their package");
    return 0;
}
