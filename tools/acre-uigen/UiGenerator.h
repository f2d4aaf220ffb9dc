// acre-uigen: reads the UI packages' package.json files and writes the code generated from
// them: the window registry's entries (ModuleConfigAuto) from every item with an "export"
// object, one base class per exported item (<Item>Base) that binds the clicks of its
// children marked "click" to <child>onClick methods, and the list that registers the
// hand-written class of every exported item that has one with the view binding.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace acre::uigen {

struct ClickChild {
    std::string name;
    bool bound = false;  // its item is itself exported: bound through the binding slots
};

struct Exported {
    std::string itemName;   // as in the package
    std::string entryName;  // first letter raised: the registry key and class stem
    std::string itemId;
    std::string extension;  // "", "button", "progressBar"
    // Registry fields in their generated order.
    bool animation = false, bgsound = false, fullScreen = false;
    int layerTag = 2;
    bool modal = false, single = false;
    std::vector<std::string> packageNames;
    bool window = false;
    std::optional<bool> hiddenOther, blurBg, outsideTouchCancel;
    std::vector<ClickChild> clicks;  // sorted by name
};

struct Package {
    std::string name, id, file;
    std::vector<Exported> items;  // sorted by entry name
};

// Reads every package and resolves which clickable children are bound (their item, possibly
// in another of the given packages, is exported). Faults are appended to `errors`, each
// naming the file and the item; a faulty package or item is left out.
std::vector<Package> readPackages(const std::vector<std::filesystem::path>& files,
                                  std::vector<std::string>& errors);

// The folder of a package's generated bases, below the view root: "<name in lower case>/auto".
std::string baseFolder(const Package& package);
std::string moduleConfigSource(const std::vector<Package>& packages);
std::string baseHeader(const Package& package, const Exported& item);
// The definitions of every generated base, in one source file.
std::string basesSource(const std::vector<Package>& packages);

// registerViews(): every exported item whose hand-written class is there, in `viewSources`
// (src/view) as <package in lower case>/<Item>.h, registered by package and entry name.
std::string registrySource(const std::vector<Package>& packages,
                           const std::filesystem::path& viewSources);

// Writes everything below `root`: framework/auto/ModuleConfigAuto.cpp, view/ViewBasesAuto.cpp,
// view/<package>/auto/<Item>Base.h and, given `viewSources`, view/ViewRegistryAuto.cpp. Files
// whose contents are unchanged are not touched. False (with `errors`) when a file cannot be
// written.
bool writeAll(const std::filesystem::path& root, const std::vector<Package>& packages,
              std::vector<std::string>& errors,
              const std::optional<std::filesystem::path>& viewSources = std::nullopt);

}  // namespace acre::uigen
