// One plot of the field: shows the plot in its look (locked, for sale, free, growing, ill,
// ripe), counts a growing plot down every second, and turns a tap on its tip button into the
// plot's next step (sowing, accelerating, spraying, harvesting) or a tap on its sign into
// buying the plot; a tap anywhere else on the plot answers as those do. The rules belong to
// the player's actions (model/actions): the cell decides what is shown and which popup is
// offered, calls one action, and redraws on its change.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/text/Countdown.h"
#include "model/Enum.h"
#include "view/main/auto/MainLandCellBase.h"

namespace acre {

struct ActionResult;

class MainLandCell : public MainLandCellBase {
  public:
    // What the field gives each cell.
    struct Args {
        int64_t placeId = 0;
        int64_t plantId = 0;
        int64_t plotCost = 0;  // coins to unlock the plot; 0: open without buying
    };

    void onInit() override;
    void addSlot() override;
    void onDispose() override;
    void updateView(const ViewArgs& args) override;
    void updateView(const Args& args);
    const Args& cellArgs() const { return args_; }
    // The countdown is running.
    bool counting() const { return countdown_.running(); }

  protected:
    void n2onClick(EventContext&) override;
    void n5onClick(EventContext&) override;

  private:
    void refresh();
    void drawPlot();
    void plotTapped(EventContext& ctx);
    void tipTapped();
    void RefreshTime(double endTime);
    void countdownOver();
    void onRefreshMainLandShow(const nlohmann::json&);
    void onPlayerChanged(const ActionResult& change);

    void offerSowing();
    void accelerateTap();
    void offerSpray();
    void harvest();
    void buy();

    Args args_;
    bool hasArgs_ = false;
    bool drawing_ = false;
    Countdown countdown_;  // on this cell's timers
};

}  // namespace acre
