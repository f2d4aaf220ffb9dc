/*
 * Decides which class a component item is made as, going by the registry entry that matches its
 * package and name. extensionCreator finds the entry, runs the factory stored for it or falls back
 * to a framework class, and attaches the entry before handing the object over. A class has to be
 * registered before its item is made, or that item gets the fallback.
 */
#include "framework/view/ViewBinding.h"

#include "framework/ModuleConfig.h"
#include "framework/view/BaseButton.h"
#include "framework/view/BaseProgressBar.h"
#include "framework/view/BaseWindow.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {
namespace {

std::unique_ptr<GComponent> frameworkBase(const ConfigVO& entry, ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Button:
            return std::make_unique<BaseButton>();
        case ObjectKind::ProgressBar:
            return std::make_unique<BaseProgressBar>();
        default:
            // Only this branch looks at `window`: a button or progress bar item keeps its kind
            // whatever the entry says.
            if (entry.window) return std::make_unique<BaseWindow>();
            return std::make_unique<BaseView>();
    }
}

}  // namespace

ViewBinding& ViewBinding::get() {
    return Service<ViewBinding>::get();
}

void ViewBinding::add(const std::string& pkgName, const std::string& resName, Factory factory) {
    // A second registration for the same pair replaces the first.
    factories_[{pkgName, resName}] = std::move(factory);
}

bool ViewBinding::has(const std::string& pkgName, const std::string& resName) const {
    return factories_.contains({pkgName, resName});
}

std::unique_ptr<GComponent> ViewBinding::extensionCreator(const std::string& pkgName,
                                                          const std::string& resName,
                                                          ObjectKind baseKind) {
    ConfigVO* entry = ModuleConfig::get().forItem(pkgName, resName);
    if (!entry) return nullptr;
    ViewBinding& self = get();
    // Searched by the entry's own names, because the item name passed in may differ from them in
    // its first letter.
    auto it = self.factories_.find({entry->pkgName, entry->resName});
    std::unique_ptr<GComponent> made;
    if (it != self.factories_.end()) {
        made = it->second();
    } else {
        // Once per entry: a list of cells would repeat it for every row.
        if (self.warned_.insert({entry->pkgName, entry->resName}).second)
            Log::warn("binding of {}/{}: no class registered; the framework base is used",
                      entry->pkgName, entry->resName);
        made = frameworkBase(*entry, baseKind);
    }
    auto* bound = dynamic_cast<BoundView*>(made.get());
    if (!bound) {
        Log::error("binding of {}/{}: the registered class is not a bound view; left plain",
                   entry->pkgName, entry->resName);
        return nullptr;
    }
    // Set after construction, so a constructor of the bound class still sees a null configVO.
    bound->setConfigVO(entry);
    return made;
}

}  // namespace acre
