// Fuzzes the resource check: the manifest as the server sends it (part 1: a zip, or the JSON
// text that is then zipped as the publisher does), the package's "md5all.txt" (part 2: a
// property list) and the branch (part 3; "res" when empty) go through the real check: the
// download, its unpacking, the decode, the comparison with the package and the database, and
// the first requests of the main phase. No file or folder may appear outside the download
// folder, which sits deep enough in the scratch folder that an escape lands in sight.
#include <memory>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "app/ResourceUpdater.h"
#include "framework/GameConfig.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "platform/ZipArchive.h"

using namespace acre;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::setStderr(false);
    auto input = fuzz::parts(data, size, 3);
    const fs::path& scratch = fuzz::freshScratch();
    const fs::path served = scratch / "served";
    const fs::path downloads = scratch / "1/2/3/4/5/6/7/8/downloads";

    resetGameConfig();
    gameConfig()["resources"] = "file://" + served.string();
    gameConfig()["resversion"] = "1.0.1";
    if (!input[2].empty()) gameConfig()["BRANCH"] = input[2];
    fs::create_directories(served / "1.0.1");
    const fs::path manifest = served / "1.0.1" / ("md5_" + configString("BRANCH") + "_zh_CN.zip");
    if (input[0].rfind("PK", 0) == 0) {
        fuzz::writeFile(manifest, input[0]);
    } else {
        ZipArchive::writeSingle(manifest.string(), "md5.json", input[0]);
    }
    ResourceUpdaterSettings settings;
    settings.downloadFolder = downloads.string();
    if (!input[1].empty()) {
        settings.packageManifestPath = (scratch / "md5all.txt").string();
        fuzz::writeFile(settings.packageManifestPath, input[1]);
    }
    // The 64-bit device fetches src64/ twins: half of the inputs take that road.
    settings.is64Bit = size % 2 == 1;
    {
        auto updater = ResourceUpdater::create(settings, LauncherHooks{});
        updater->check();
        HttpClient& http = Service<HttpClient>::get();
        while (http.pending() > 0) http.pump(0.01);
        for (int round = 0; round < 4 && updater->transfersInFlight(); ++round) updater->pump(0.01);
    }
    for (auto it = fs::recursive_directory_iterator(scratch);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        if (p == served || p == scratch / "md5all.txt" || p == downloads) {
            it.disable_recursion_pending();
            continue;
        }
        auto rel = downloads.lexically_relative(p);
        if (!rel.empty() && *rel.begin() != "..") continue;  // a folder on the way down
        fuzz::fail("written outside the download folder: " + p.string());
    }
    return 0;
}
