// The daily quests panel, embedded in the main screen (its child n18) and slid in and out by
// it: the list of the six daily quests, available ones first, then those not finished, then
// those received, and a close button that asks the main screen to slide the panel out.
//
// The main screen updates it with a QuestMain::Args; only the kind ReceiveGoldCoins fills the
// list. The order is fixed at each update; the cells redraw in place as the quests change. At
// the local day's change the panel updates itself from the new day's list, so yesterday's rows
// do not stay on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Scheduler.h"
#include "view/quest/auto/QuestMainBase.h"

namespace acre {

class QuestMain : public QuestMainBase {
  public:
    struct Args {
        int showType = 0;                // an Enum::ButtonDownType value
        std::function<void()> callFunc;  // slides the panel out
    };

    // The quest ids, highest state rank first (available, not finished, received), equal
    // ranks in ascending id order.
    static std::vector<int64_t> sortedQuests();

    void onInit() override;
    void updateView(const ViewArgs& args) override;

    const std::vector<int64_t>& quests() const { return quests_; }

  protected:
    void n2onClick(EventContext&) override;

  private:
    void watchTheDay();

    Args args_;
    double filledAt_ = 0;  // the time of the last update
    Scheduler::TimerId dayWatch_ = 0;
    std::vector<int64_t> quests_;
};

}  // namespace acre
