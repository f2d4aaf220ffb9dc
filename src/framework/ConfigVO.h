// One entry of the window registry: which package item a view is, which packages it needs,
// into which layer it goes and how it behaves as a window. Every instance of the item shares
// its entry (the window manager keeps `hiddenViews` on it while the window is open).
#pragma once

#include <string>
#include <vector>

#include "ui/GObject.h"

namespace acre {

struct ConfigVO {
    // Fields in the order the registry is generated in.
    std::string URL{};  // "ui://" + package id + item id
    bool animation = false;
    bool bgsound = false;
    bool fullScreen = false;
    int layerTag = 2;  // a UIVIEWTYPE value; any other goes to the window layer
    bool modal = false;
    std::string pkgName{};
    std::string resName{};
    bool single = false;
    std::vector<std::string> packageNames{};

    // Opened through the window manager: a binding without a registered class falls back to
    // BaseWindow (else BaseView or BaseButton) so the window still reports its close.
    bool window = false;

    // Optional, set by hand (absent means false).
    bool hiddenOther = false;
    bool blurBg = false;
    bool outsideTouchCancel = false;

    // The windows this one hid while it is open (window manager bookkeeping).
    std::vector<WeakRef<GObject>> hiddenViews{};
};

}  // namespace acre
