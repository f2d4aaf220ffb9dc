// UI packages: one folder per package (res/ui/<Name>/) holding package.json, which describes
// its components, and its pictures as SVG or PNG files under img/ (docs/ui-packages.md).
// Loaded packages are kept by name and id; objects are made from item addresses, either
// "ui://" + package id + item id or "ui://" + package name + "/" + item name.
//
// Loading never throws: a missing or malformed package is logged with the file and what was
// wrong and gives null; an item that cannot be found is logged and made as an empty component.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/PackageItem.h"

namespace acre {

class GObject;

class UIPackage {
  public:
    // Maps a resource-relative path ("ui/Common/package.json", a folder too) to an existing
    // file; nothing when there is none. The default tries the path as given, then under "res/".
    using Resolver =
        std::function<std::optional<std::filesystem::path>(const std::string& relative)>;
    static void setResolver(Resolver resolver);
    // The branch folder looked up inside each package before the plain files ("" or "res":
    // none).
    static void setBranch(std::string branch);
    static const std::string& branch();

    // Loads the package at `path` ("ui/Common", or a folder path). A package already loaded
    // from the same description file, or under the same name, is returned as it is.
    static UIPackage* addPackage(const std::string& path);
    // Loads a list of paths separated by ";" ("ui/A;ui/B;") on a later frame, then calls
    // `done` once with the packages that loaded (failures are logged and left out).
    static void addPackagesAsync(const std::string& list,
                                 std::function<void(const std::vector<UIPackage*>&)> done);
    static UIPackage* getByName(const std::string& name);
    static UIPackage* getById(const std::string& id);
    static void removePackage(const std::string& name);
    static void removeAllPackages();

    static bool isAddress(const std::string& text) { return text.rfind("ui://", 0) == 0; }
    // The item an address names, or null.
    static const PackageItem* getItemByURL(const std::string& url);
    // Makes an object (bound through the installed extension creator); never null.
    static std::unique_ptr<GObject> createObject(const std::string& packageName,
                                                 const std::string& itemName);
    static std::unique_ptr<GObject> createObjectFromURL(const std::string& url);
    static std::unique_ptr<GObject> createObject(const PackageItem& item);
    // For previews: "FOLDER/ITEM" loads the package in FOLDER (a path the resolver finds)
    // and makes its item ITEM; an empty component, with the fault logged, when either fails.
    static std::unique_ptr<GObject> createFromFolderItem(const std::string& folderItem);

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    // The description file it was read from, for messages.
    const std::string& file() const { return file_; }
    const std::vector<std::unique_ptr<PackageItem>>& items() const { return items_; }
    const PackageItem* item(const std::string& name) const;
    const PackageItem* itemById(const std::string& id) const;
    // "ui://" + package id + item id.
    std::string url(const PackageItem& item) const { return "ui://" + id_ + item.id; }
    // An item named from inside this package: an item name here, or an address.
    const PackageItem* resolveRef(const std::string& ref) const;

  private:
    class Loader;

    std::string name_, id_, file_;
    std::vector<std::unique_ptr<PackageItem>> items_;
};

}  // namespace acre
