// A component's controller: a list of pages with one selected. Children follow it through
// gears: a display gear shows its object only on chosen pages, a position gear moves it to a
// point per page. Gears apply whenever the page changes; change listeners run afterwards.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/GObject.h"

namespace acre {

class Controller {
  public:
    Controller(std::string name, std::vector<std::string> pages, int selected = 0);

    const std::string& name() const { return name_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const std::string& pageName(int index) const;
    // -1 when there is no page of that name.
    int pageIndex(const std::string& name) const;

    int selectedIndex() const { return selected_; }
    int previousIndex() const { return previous_; }
    const std::string& selectedPage() const { return pageName(selected_); }
    // An index outside the pages is logged and ignored. `notify` false applies the gears but
    // keeps the change listeners silent.
    void setSelectedIndex(int index, bool notify = true);
    void setSelectedPage(const std::string& name, bool notify = true);

    int addChangeListener(std::function<void(Controller&)> fn) {
        return listeners_.add(std::move(fn));
    }
    void removeChangeListener(int id) { listeners_.remove(id); }

    // `target` is shown only while one of `pages` is selected.
    void addDisplayGear(GObject& target, std::vector<int> pages);
    // `target` moves to the point of the selected page; pages without one use `fallback`.
    void addPositionGear(GObject& target, std::map<int, PointF> positions, PointF fallback);
    void applyGears();

  private:
    struct Gear {
        WeakRef<GObject> target;
        std::vector<int> pages;           // display gear
        std::map<int, PointF> positions;  // position gear
        PointF fallback;
        bool display = false;
    };

    void addGear(Gear gear);

    std::string name_;
    std::vector<std::string> pages_;
    int selected_ = 0;
    int previous_ = -1;
    std::vector<Gear> gears_;
    Listeners<Controller&> listeners_;
};

}  // namespace acre
