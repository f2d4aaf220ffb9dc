// ProfileGame, part: one change of the record. A player's action runs several operations;
// held together by a Change they save once and announce once, or not at all.
#include <algorithm>

#include "framework/manager/EventManager.h"
#include "model/profile/ProfileGame.h"

namespace acre {
using nlohmann::json;

ProfileGame::Change::Change(ProfileGame& game) : game_(game), outer_(!game.pending_) {
    if (!outer_) return;
    before_ = game_.farm_;
    // Assigned, not emplaced: clang decides that Pending cannot be made from nothing while
    // ProfileGame, which holds the optional, is still being defined.
    game_.pending_ = Pending{};
}

ProfileGame::Change::~Change() {
    if (!outer_ || committed_) return;
    game_.farm_ = std::move(before_);
    game_.pending_.reset();
}

std::vector<PartSignal> ProfileGame::Change::commit() {
    if (!outer_ || committed_) return {};
    committed_ = true;
    Pending pending = std::move(*game_.pending_);
    game_.pending_.reset();
    if (pending.save) game_.UpdateGameData(pending.force);
    return std::move(pending.announced);
}

void ProfileGame::announce(int signal, const json& data) {
    if (!pending_) {
        EventManager::get().emit(signal, data);
        return;
    }
    PartSignal part{signal, data};
    auto& announced = pending_->announced;
    if (std::find(announced.begin(), announced.end(), part) == announced.end())
        announced.push_back(std::move(part));
}

}  // namespace acre
