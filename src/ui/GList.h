// A virtual list: numItems rows (or columns, or a grid) of one item kind, scrolled by drag and
// wheel. Only the items in view exist; those scrolled out are kept aside and reused, and the
// item renderer fills an item each time it is given an index. A click inside an item raises
// the item-click event with that item.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/GComponent.h"

namespace acre {

class GList : public GComponent {
  public:
    enum class Layout { Column, Row, Grid };  // Grid: lineCount columns, filled row by row
    using ItemRenderer = std::function<void(int index, GObject& item)>;
    using ItemFactory = std::function<std::unique_ptr<GObject>()>;

    GList();
    ObjectKind kind() const override { return ObjectKind::List; }

    // The package item every row is made from (ignored when an item factory is set).
    const std::string& defaultItem() const { return defaultItem_; }
    void setDefaultItem(std::string url) { defaultItem_ = std::move(url); }
    void setItemFactory(ItemFactory factory) { factory_ = std::move(factory); }
    void setItemRenderer(ItemRenderer renderer) { renderer_ = std::move(renderer); }
    void setLayout(Layout layout, int lineCount = 1, float lineGap = 0, float columnGap = 0);

    int numItems() const { return numItems_; }
    // Sets the length and renders every item in view again.
    void setNumItems(int count);
    // Renders the items in view again without changing the length.
    void refreshVirtualList();

    float scrollPos() const { return scroll_; }
    void setScrollPos(float pos);
    void scrollBy(float delta) { setScrollPos(scroll_ + delta); }
    void scrollToView(int index);
    float contentLength() const;
    bool vertical() const { return layout_ != Layout::Row; }

    // The item object showing `index`, when it is in view.
    GObject* itemAt(int index) const;
    // The index an item object shows, or -1.
    int itemIndex(const GObject* item) const;

    int addItemClickListener(std::function<void(EventContext&)> fn, int tag = 0) {
        return itemClick_.add(std::move(fn), tag);
    }
    void removeItemClickListener(int id) { itemClick_.remove(id); }
    void removeItemClickListeners() { itemClick_.clear(); }
    // The UI root raises it when a click lands inside `ctx.item`.
    void emitItemClick(EventContext& ctx) { itemClick_.emit(ctx); }

  protected:
    void draw(Canvas& canvas, const Affine& world, float alpha) override;
    // Its clip keeps its items from covering anything beyond its box.
    std::optional<StageBand> solidBand(const Canvas&, const Affine&) const override {
        return std::nullopt;
    }
    GObject* hitTest(PointF p) override;
    void onSizeChanged() override {
        GComponent::onSizeChanged();
        layoutItems(false);
    }

  private:
    struct Slot {
        int index;
        WeakRef<GObject> object;
    };
    std::unique_ptr<GObject> makeItem();
    SizeF itemSize();
    float stride() const;
    int perLine() const { return layout_ == Layout::Grid ? std::max(lineCount_, 1) : 1; }
    void layoutItems(bool renderAll);

    std::string defaultItem_;
    ItemFactory factory_;
    ItemRenderer renderer_;
    Layout layout_ = Layout::Column;
    int lineCount_ = 1;
    float lineGap_ = 0, columnGap_ = 0;
    int numItems_ = 0;
    float scroll_ = 0;
    SizeF itemSize_;
    bool haveItemSize_ = false;
    std::vector<Slot> active_;
    std::vector<std::unique_ptr<GObject>> pool_;
    Listeners<EventContext&> itemClick_;
};

}  // namespace acre
