// ProfileGame, part: one change of the record. A player's action runs several operations;
// held together by a Change they save once and announce once, or not at all.
#include <algorithm>

#include "framework/manager/EventManager.h"
#include "model/profile/ProfileGame.h"
#include "platform/Log.h"

namespace acre {
using nlohmann::json;

ProfileGame::Change::Change(ProfileGame& game) : game_(game), outer_(!game.pending_) {
    if (!outer_) return;
    before_ = game_.record_;
    warehouseBefore_ = game_.warehouse_;
    // Assigned, not emplaced: clang decides that Pending cannot be made from nothing while
    // ProfileGame, which holds the optional, is still being defined.
    game_.pending_ = Pending{};
}

ProfileGame::Change::~Change() {
    if (!outer_ || committed_) return;
    game_.replaceRecord(std::move(before_));
    game_.warehouse_ = std::move(warehouseBefore_);
    game_.pending_.reset();
}

json ProfileGame::Change::commit() {
    if (!outer_ || committed_) return json::array();
    committed_ = true;
    Pending pending = std::move(*game_.pending_);
    game_.pending_.reset();
    if (pending.save) game_.UpdateGameData(pending.force);
    windows_ = std::move(pending.windows);
    return std::move(pending.announced);
}

void ProfileGame::askWindow(const std::string& name) {
    if (!pending_) return openWindow(name);
    auto& windows = pending_->windows;
    if (std::find(windows.begin(), windows.end(), name) == windows.end()) windows.push_back(name);
}

void ProfileGame::openWindow(const std::string& name) {
    if (openWindow_)
        openWindow_(name);
    else
        Log::warn("no window opener installed; {} not shown", name);
}

void ProfileGame::announce(int signal, const json& data) {
    if (!pending_) {
        EventManager::get().emit(signal, data);
        return;
    }
    json part = {{"signal", signal}, {"data", data}};
    for (const json& earlier : pending_->announced)
        if (earlier == part) return;
    pending_->announced.push_back(std::move(part));
}

}  // namespace acre
