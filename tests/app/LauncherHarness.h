// Runs the launcher's steps as the frame loop would, with time that jumps: while transfers
// are in flight it pumps them; when nothing is in flight it moves the manual clock to the next
// timer. Records everything the steps show and report.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/LauncherHooks.h"
#include "platform/Clock.h"
#include "platform/CurlHttpClient.h"
#include "platform/Service.h"

namespace acre::test {

struct LauncherHarness {
    struct Alert {
        std::string message, title;
        std::vector<std::string> buttons;
        std::function<void(int)> pressed;
    };

    LauncherHarness() {
        clock = &Service<Clock>::install(std::make_unique<ManualClock>(1000.0));
        Service<HttpClient>::install(std::make_unique<CurlHttpClient>());
    }
    ~LauncherHarness() {
        Service<HttpClient>::reset();
        Service<Clock>::reset();
    }
    LauncherHarness(const LauncherHarness&) = delete;
    LauncherHarness& operator=(const LauncherHarness&) = delete;

    // Forgets what was recorded and every timer; the clock goes on.
    void clear() {
        timers.clear();
        alerts.clear();
        statuses.clear();
        events.clear();
        savedVersions.clear();
        openedUrls.clear();
        errors.clear();
        progress.clear();
        startedAt.clear();
        exitedAt.clear();
        openedAt = -1;
        keepScreenOnCalls = 0;
        clock->set(1000.0);
    }

    double now() const { return clock->now() - 1000.0; }

    LauncherHooks hooks() {
        LauncherHooks h;
        h.schedule = [this](double s, std::function<void()> call) {
            timers.emplace(clock->now() + s, std::move(call));
        };
        h.alert = [this](const std::string& m, const std::string& t,
                         const std::vector<std::string>& b, std::function<void(int)> p) {
            alerts.push_back({m, t, b, std::move(p)});
        };
        h.appIdentity = [this] { return identity; };
        h.showStatus = [this](const std::string& s) {
            statuses.push_back(s);
            if (onStatus) onStatus(s);
        };
        h.setProgress = [this](double p) { progress.push_back(p); };
        h.reportEvent = [this](const std::string& e) { events.push_back(e); };
        h.startGame = [this] { startedAt.push_back(now()); };
        h.saveResVersion = [this](const std::string& v) { savedVersions.push_back(v); };
        h.keepScreenOn = [this] { ++keepScreenOnCalls; };
        h.openUrl = [this](const std::string& u) {
            openedUrls.push_back(u);
            openedAt = now();
        };
        h.exitProcess = [this] { exitedAt.push_back(now()); };
        h.reportError = [this](const std::string& e) { errors.push_back(e); };
        return h;
    }

    // Runs until `done` holds, or nothing is left to do, or 60 s of game time or 30 s of real
    // time have passed. Returns `done()`.
    bool runUntil(const std::function<bool()>& done) {
        auto realEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < realEnd && now() < 60) {
            HttpClient& http = Service<HttpClient>::get();
            http.pump(0.002);
            if (pump) pump(0.002);
            if (!timers.empty() && timers.begin()->first <= clock->now()) {
                auto call = std::move(timers.begin()->second);
                timers.erase(timers.begin());
                call();
                continue;
            }
            bool inFlight = http.pending() > 0 || (transfersInFlight && transfersInFlight());
            if (inFlight) continue;
            // Time moves on only once what just happened has been looked at.
            if (done() || timers.empty()) break;
            clock->set(timers.begin()->first);
        }
        return done();
    }

    ManualClock* clock = nullptr;
    std::multimap<double, std::function<void()>> timers;
    std::function<void(double)> pump;
    std::function<bool()> transfersInFlight;
    std::function<void(const std::string&)> onStatus;
    std::optional<AppIdentity> identity;
    std::vector<Alert> alerts;
    std::vector<std::string> statuses, events, savedVersions, openedUrls, errors;
    std::vector<double> progress, startedAt, exitedAt;
    double openedAt = -1;
    int keepScreenOnCalls = 0;
};

}  // namespace acre::test
