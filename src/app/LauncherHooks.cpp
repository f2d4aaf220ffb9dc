/*
 * Replaces the empty members of a set of launcher hooks, so that callers can invoke them without a
 * test; calling an empty std::function would throw.
 */
#include "app/LauncherHooks.h"

#include <utility>

#include "platform/Log.h"

namespace acre {
namespace {

template <class R, class... Args>
void fill(std::function<R(Args...)>& hook, const char* name) {
    if (hook) return;
    hook = [name](Args...) -> R {
        Log::error("launcher hook {} is not wired", name);
        // For a void hook this is a plain return, otherwise a default-made value.
        return R();
    };
}

}  // namespace

LauncherHooks LauncherHooks::completed() && {
    LauncherHooks h = std::move(*this);
    fill(h.schedule, "schedule");
    fill(h.alert, "alert");
    // Not done with fill(), which would log an error: having no identity is a permitted state.
    if (!h.appIdentity) h.appIdentity = [] { return std::optional<AppIdentity>(); };
    fill(h.showStatus, "showStatus");
    fill(h.setProgress, "setProgress");
    fill(h.reportEvent, "reportEvent");
    fill(h.startGame, "startGame");
    fill(h.saveResVersion, "saveResVersion");
    fill(h.keepScreenOn, "keepScreenOn");
    fill(h.openUrl, "openUrl");
    fill(h.exitProcess, "exitProcess");
    fill(h.reportError, "reportError");
    return h;
}

}  // namespace acre
