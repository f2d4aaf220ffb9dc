// The binding of behaviour classes: a registry of class factories by package and item name,
// which src/view fills at start, and the extension factory that the window manager installs
// as the toolkit's binding. For every component item made, the factory looks the item up in
// the window registry (its name with the first letter raised); an item with an entry becomes
// an instance of the class registered for that entry, carrying the entry as its configVO.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "ui/GComponent.h"

namespace acre {

class ViewBinding {
  public:
    using Factory = std::function<std::unique_ptr<GComponent>()>;

    static ViewBinding& get();
    static std::unique_ptr<ViewBinding> makeDefault() { return std::make_unique<ViewBinding>(); }

    // The class of the entry `resName` of group `pkgName`; it must derive from BaseView,
    // BaseWindow, BaseButton, BaseProgressBar or BaseSlider as the item's kind asks.
    template <class T>
    void registerClass(const std::string& pkgName, const std::string& resName) {
        add(pkgName, resName, [] { return std::make_unique<T>(); });
    }
    void add(const std::string& pkgName, const std::string& resName, Factory factory);
    bool has(const std::string& pkgName, const std::string& resName) const;

    // The toolkit's binding: null (the plain object stays) when the package has no group or
    // the item no entry. An entry without a registered class is logged and gets the framework
    // base of its kind (BaseWindow for window entries), so a window still reports its close.
    static std::unique_ptr<GComponent> extensionCreator(const std::string& pkgName,
                                                        const std::string& resName,
                                                        ObjectKind baseKind);

  private:
    std::map<std::pair<std::string, std::string>, Factory> factories_;
    std::set<std::pair<std::string, std::string>> warned_;
};

}  // namespace acre
