// What the desktop host simulator shows on screen, above the game: the rewarded video as a
// dimmed countdown with a skip button, and a host window as a placeholder panel with its name
// and a close button. Play scripts reach them as root/hostSim/video/skip and
// root/hostSim/window/close.
#pragma once

#include "ui/GComponent.h"

namespace acre {

class GTextField;
class HostSimulator;

class HostSimOverlay : public GComponent {
public:
    HostSimOverlay(HostSimulator& simulator, SizeF stage);

    // Once a frame: shows what the simulator plays now, on top of everything.
    void refresh();

private:
    GComponent& makeButton(GComponent& parent, const char* name, const char* label, float x,
                           float y);

    HostSimulator& sim_;
    GComponent* video_ = nullptr;
    GComponent* window_ = nullptr;
    GTextField* countdown_ = nullptr;
    GTextField* windowName_ = nullptr;
};

}  // namespace acre
