// What the launcher's remote-configuration and resource steps need from the program around
// them: time, the alert, the loading view, the host's event report, the hand-over. The
// launcher wires the engine, GameUtils and the loading view in; tests wire their own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace acre {

struct AppIdentity {
    std::string bundleId;
    std::string appVersion;
};

struct LauncherHooks {
    // Runs `call` once after `seconds` (0: on the next frame) on the game thread.
    std::function<void(double seconds, std::function<void()> call)> schedule;
    // The modal alert: message, title, button labels; reports the 0-based button pressed.
    std::function<void(const std::string& message, const std::string& title,
                       const std::vector<std::string>& buttons, std::function<void(int)> pressed)>
        alert;
    // The application id and version of the native utility extension; nothing without one.
    std::function<std::optional<AppIdentity>()> appIdentity;
    // The loading view's status line and progress bar (0 to 100).
    std::function<void(const std::string& text)> showStatus;
    std::function<void(double percent)> setProgress;
    // The launcher's event report to the host ("10003" to "10006").
    std::function<void(const std::string& eventCode)> reportEvent;
    // The hand-over to the game.
    std::function<void()> startGame;
    // Records the downloaded resource version (the preference "resversion").
    std::function<void(const std::string& version)> saveResVersion;
    std::function<void()> keepScreenOn;
    std::function<void(const std::string& url)> openUrl;
    std::function<void()> exitProcess;
    // The crash reporter's error report (failed decodes of configuration and manifest).
    std::function<void(const std::string& error)> reportError;

    // These hooks, moved out, with every one left empty replaced by one that logs that it is
    // not wired (appIdentity then reports no native utility extension).
    LauncherHooks completed() &&;
};

}  // namespace acre
