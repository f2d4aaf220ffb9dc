// Makes UI objects from package items and runs the behaviour binding: one installed creator
// is asked for every component item made (package name, item name, base kind) and may return
// an instance of a class derived from GComponent or GButton (or GProgressBar) to use instead
// of the plain one. The object is built before its children are filled in; then its
// onConstruct runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/GComponent.h"
#include "ui/PackageItem.h"

namespace acre {

class UIObjectFactory {
  public:
    using ExtensionCreator = std::function<std::unique_ptr<GComponent>(
        const std::string& packageName, const std::string& itemName, ObjectKind baseKind)>;

    // Installs the binding (an empty function removes it).
    static void setExtensionCreator(ExtensionCreator creator);
    static std::unique_ptr<GObject> create(const PackageItem& item);

  private:
    static std::unique_ptr<GComponent> makeComponent(const PackageItem& item);
    static void fill(GComponent& component, const PackageItem& item);
    static std::unique_ptr<GObject> createChild(const ChildDesc& desc, const PackageItem& owner);
};

}  // namespace acre
