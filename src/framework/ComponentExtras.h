// Additions every UI component and progress bar has: a one-shot delayed call on the
// component's timers (stopped when it leaves the stage), and the title of a progress bar.
#pragma once

#include <functional>
#include <string>

#include "engine/Scheduler.h"
#include "ui/GProgressBar.h"

namespace acre {

// Runs `callback` once, `delay` seconds from now, while `component` lives and stays on the
// stage; returns the timer's id (Scheduler::cancel stops it).
Scheduler::TimerId performWithDelay(GObject& component, std::function<void()> callback,
                                    double delay);

// Shows or hides the bar's child "title" (found by name at each call: a short walk of the
// bar's few children, and it stays right if the bar's children change).
void ShowTitle(GProgressBar& bar, bool show);
// Sets the text of the bar's child "title".
void ShowTitleLab(GProgressBar& bar, const std::string& text);

}  // namespace acre
