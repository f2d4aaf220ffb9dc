// The launcher's remote-configuration step: fetches the server list of this application id
// and version from the HOSTS addresses in turn, merges it into gameConfig(), and decides
// between the forced-upgrade prompt, the resource check and the hand-over. Without a readable
// list the game does not start: after the last host a retry alert starts over at the first.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/LauncherHooks.h"

namespace acre {

class RemoteConfig : public std::enable_shared_from_this<RemoteConfig> {
  public:
    // `localVersion`: the resource version the game runs with now. `checkResources` runs the
    // resource check when the server offers a newer version.
    static std::shared_ptr<RemoteConfig> create(LauncherHooks hooks, std::string localVersion,
                                                std::function<void()> checkResources);

    // The step: fetches from the current host. Runs again by itself after failures.
    void run();
    // 1-based position in HOSTS of the host asked next.
    int hostIndex() const { return hostIndex_; }
    // The server-list address for `host`.
    static std::string listUrl(const std::string& host);

  private:
    RemoteConfig(LauncherHooks hooks, std::string localVersion,
                 std::function<void()> checkResources);
    void onAnswer(const std::optional<std::string>& body);
    void fail();
    void decide();
    void showUpgradePrompt();
    void later(double seconds, void (RemoteConfig::*step)());

    LauncherHooks hooks_;
    std::string localVersion_;
    std::function<void()> checkResources_;
    int hostIndex_ = 1;
};

}  // namespace acre
