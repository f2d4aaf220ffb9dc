/*
 * Hands the wheel table's keys, in their order, to the sector cells, which then draw themselves;
 * sectors past the table's end are hidden, and rows past the last sector are not shown.
 */
#include "view/activity/Zhuanquan.h"

#include <string>

#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Log.h"
#include "view/activity/ZhuanpanCell.h"

namespace acre {

void Zhuanquan::updateView(const ViewArgs&) {
    const auto& keys = Profile::Game().GetTurntableKeyList();
    if (keys.size() != kCells)
        Log::warn("Zhuanquan: the wheel table has {} rows, the wheel shows {}", keys.size(),
                  kCells);
    for (int i = 1; i <= kCells; ++i) {
        auto* cell = getChild<ZhuanpanCell>("item" + std::to_string(i));
        if (!cell) continue;
        const bool filled = static_cast<size_t>(i) <= keys.size();
        cell->setVisible(filled);
        // Children count from 1 and keys from 0, so item3 takes keys[2].
        if (filled) cell->updateView(ViewArgs::of(keys[i - 1]));
    }
}

}  // namespace acre
