// The backpack window: the warehouse in three tabs (fruit, seeds, accelerators), each entry
// with its picture and count, or the empty page when the tab has none. It only shows.
#pragma once

#include "model/Enum.h"
#include "view/backpack/auto/BackpackMainBase.h"

namespace acre {

class BackpackMain : public BackpackMainBase {
  public:
    GObject* backButton() override { return findChild("n1"); }
    void onInit() override;
    void updateView(const ViewArgs& args) override;

    // Shows the warehouse list of the current kind.
    void ShowList();
    Enum::Warehouse currentKind() const { return kind_; }

  protected:
    void n1onClick(EventContext&) override;
    void n4onClick(EventContext&) override;
    void n5onClick(EventContext&) override;
    void n6onClick(EventContext&) override;

  private:
    void showKind(Enum::Warehouse kind);

    // Kept while this window lives; a new window starts on fruit.
    Enum::Warehouse kind_ = Enum::Warehouse::Fruit;
};

}  // namespace acre
