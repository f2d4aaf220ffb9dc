/*
 * Keeps one page of a list selected and pushes that choice onto other objects. Selecting by name
 * resolves to an index and goes through setSelectedIndex, which records the old index, reapplies
 * the gears and then emits to the listeners. Gears hold weak references, so a controller neither
 * owns its targets nor keeps them alive.
 */
#include "ui/Controller.h"

#include <algorithm>

#include "platform/Log.h"

namespace acre {

Controller::Controller(std::string name, std::vector<std::string> pages, int selected)
    : name_(std::move(name)), pages_(std::move(pages)) {
    // At least one page must exist, or the upper bound of the clamp below would be -1. With three
    // pages, a selected value of 5 becomes 2.
    if (pages_.empty()) pages_.push_back("");
    selected_ = std::clamp(selected, 0, pageCount() - 1);
}

const std::string& Controller::pageName(int index) const {
    static const std::string none;
    return index >= 0 && index < pageCount() ? pages_[index] : none;
}

int Controller::pageIndex(const std::string& name) const {
    auto it = std::find(pages_.begin(), pages_.end(), name);
    return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void Controller::setSelectedIndex(int index, bool notify) {
    if (index < 0 || index >= pageCount()) {
        Log::error("controller {}: no page {} (it has {})", name_, index, pageCount());
        return;
    }
    if (index == selected_) return;
    previous_ = selected_;
    selected_ = index;
    applyGears();
    if (notify) listeners_.emit(*this);
}

void Controller::setSelectedPage(const std::string& name, bool notify) {
    const int index = pageIndex(name);
    if (index < 0) {
        Log::error("controller {}: no page named {}", name_, name);
        return;
    }
    setSelectedIndex(index, notify);
}

void Controller::addDisplayGear(GObject& target, std::vector<int> pages) {
    Gear g;
    g.target = target.weak();
    g.pages = std::move(pages);
    g.display = true;
    addGear(std::move(g));
}

void Controller::addPositionGear(GObject& target, std::map<int, PointF> positions,
                                 PointF fallback) {
    Gear g;
    g.target = target.weak();
    g.positions = std::move(positions);
    g.fallback = fallback;
    addGear(std::move(g));
}

void Controller::addGear(Gear gear) {
    gears_.push_back(std::move(gear));
    // Runs all gears at once, so a new target matches the current page without waiting for a
    // change.
    applyGears();
}

void Controller::applyGears() {
    // Gears whose object is gone are dropped first, so get() below does not return null.
    std::erase_if(gears_, [](const Gear& g) { return !g.target; });
    for (const Gear& g : gears_) {
        GObject* o = g.target.get();
        if (g.display) {
            o->setGearVisible(std::find(g.pages.begin(), g.pages.end(), selected_) !=
                              g.pages.end());
        } else {
            auto it = g.positions.find(selected_);
            const PointF p = it == g.positions.end() ? g.fallback : it->second;
            o->setPosition(p.x, p.y);
        }
    }
}

}  // namespace acre
