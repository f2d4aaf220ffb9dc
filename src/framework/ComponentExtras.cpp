/*
 * Small helpers that put a one-shot call on the shared Scheduler and change a progress bar's
 * "title" child; a bar without that child is left as it is.
 */
#include "framework/ComponentExtras.h"

#include "platform/Service.h"
#include "ui/GTextField.h"

namespace acre {

Scheduler::TimerId performWithDelay(GObject& component, std::function<void()> callback,
                                    double delay) {
    return Service<Scheduler>::get().after(component.token(), delay, std::move(callback));
}

void ShowTitle(GProgressBar& bar, bool show) {
    if (GObject* title = bar.getChild("title")) title->setVisible(show);
}

void ShowTitleLab(GProgressBar& bar, const std::string& text) {
    if (auto* title = bar.getChild<GTextField>("title")) title->setText(text);
}

}  // namespace acre
