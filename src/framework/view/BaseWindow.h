// Base of every class the window manager opens. On top of BaseView's lifecycle:
//   construction: places itself (full-screen below the notch, otherwise centred on the stage,
//     scaling in from 0.8 when its entry has `animation`)
//   each stage entry: updateView(args) after addSlot
//   each stage leave: reports the close by its close path, last
#pragma once

#include <functional>

#include "framework/view/BaseView.h"

namespace acre {

class BaseWindow : public BaseView {
  public:
    static constexpr float kAnimScale = 0.8f;
    static constexpr double kOpenSeconds = 0.3;
    static constexpr double kCloseSeconds = 0.3;
    static constexpr float kEaseAmplitude = 0.5f;
    static constexpr float kEasePeriod = 0.3f;

    void onConstruct() override;
    void onAddToStage() override;
    void onRemoveFromeStage() override;

    // What the window calls as it leaves the stage: the window manager hands every window it
    // opens the way back to itself. A window made otherwise reports to nobody.
    using ClosePath = std::function<void(BaseWindow&)>;
    void setClosePath(ClosePath path) { closePath_ = std::move(path); }

    // Begins closing once; later calls do nothing. A non-full-screen window with `animation`,
    // closed without `isNotAnim`, scales down to 0.8 and is removed when that ends; any other
    // is removed at once.
    void close(bool isNotAnim = false);
    bool closing() const { return _closing; }

    // The modal layer below this window was clicked: closes it when its entry has
    // `outsideTouchCancel`.
    virtual void onClickOutSide();

    // The Back key, asked topmost window first (UIManager::pressBack). backButton() is the
    // button Back presses, with exactly that button's effect: a window's close button, or
    // null for a window without one (Back then asks the window below). A window that holds
    // Back (the tutorial's mask) ends the walk: Back does nothing while it is open.
    virtual GObject* backButton() { return nullptr; }
    virtual bool holdsBack() const { return false; }

  private:
    void place();

    bool _closing = false;
    ClosePath closePath_;
};

}  // namespace acre
