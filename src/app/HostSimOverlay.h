// What the desktop host simulator shows on screen, above the game, drawn with the game's own
// pictures and lettering: the rewarded video, where no film can be played, as a dimmed
// countdown with a skip button, and a
// host window as a panel with the window's Chinese title, a line saying what the host app
// shows there, and a close button. Play scripts reach them as root/hostSim/video/skip and
// root/hostSim/window/close.
#pragma once

#include "ui/GComponent.h"

namespace acre {

class GTextField;
class HostSimulator;

class HostSimOverlay : public GComponent {
  public:
    // `simulator` must outlive every refresh() and back().
    HostSimOverlay(HostSimulator& simulator, SizeF stage);

    // Once a frame: shows what the simulator plays now, on top of everything.
    void refresh();

    // The Back key reaches the host first: it closes the host window, and the video holds
    // it as a phone's ad does. False when the overlay shows nothing.
    bool back();

  private:
    GComponent& makeButton(GComponent& parent, const char* name, const std::string& label,
                           const char* picture, SizeF size, PointF at);

    HostSimulator& sim_;
    // Children of this overlay: they live as long as it.
    GComponent* video_ = nullptr;
    GComponent* window_ = nullptr;
    GTextField* countdown_ = nullptr;
    GTextField* windowTitle_ = nullptr;
    GTextField* windowLine_ = nullptr;
};

}  // namespace acre
