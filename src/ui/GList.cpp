/*
 * Shows a long list through a small set of item objects that are moved, pooled and given new
 * indices as the scroll position changes. Changes of length, layout, size and scroll all end in
 * layoutItems, which turns the scroll position into a range of indices, pools the items outside it
 * and fills the gaps. Nothing is placed until setNumItems has measured one item, because stride
 * and contentLength rest on that size.
 */
#include "ui/GList.h"

#include <algorithm>
#include <cmath>

#include "ui/UIPackage.h"

namespace acre {

GList::GList() {
    setOpaque(true);
}

void GList::setLayout(Layout layout, int lineCount, float lineGap, float columnGap) {
    layout_ = layout;
    lineCount_ = std::max(lineCount, 1);
    lineGap_ = lineGap;
    columnGap_ = columnGap;
    layoutItems(true);
}

std::unique_ptr<GObject> GList::makeItem() {
    if (factory_) {
        if (auto item = factory_()) return item;
    }
    return UIPackage::createObjectFromURL(defaultItem_);
}

SizeF GList::itemSize() {
    // Measured once and kept: a factory or default item set later does not change the size. The
    // probe joins the pool, so it becomes one of the first items shown. The fallback height of 1
    // keeps the stride of a vertical list without gaps above zero.
    if (!haveItemSize_) {
        // Every item has the size of the first one made.
        std::unique_ptr<GObject> probe = makeItem();
        itemSize_ = probe->size();
        if (itemSize_.w <= 0) itemSize_.w = width();
        if (itemSize_.h <= 0) itemSize_.h = 1;
        haveItemSize_ = true;
        pool_.push_back(std::move(probe));
    }
    return itemSize_;
}

float GList::stride() const {
    return vertical() ? itemSize_.h + lineGap_ : itemSize_.w + columnGap_;
}

float GList::contentLength() const {
    if (numItems_ <= 0 || !haveItemSize_) return 0;
    // Rounds up to whole lines, and the last line has no gap after it: 7 items in 3 columns give
    // (7 + 3 - 1) / 3 = 3 lines, and with height 100 and gap 10 the length is 3 * 110 - 10 = 320.
    const int lines = (numItems_ + perLine() - 1) / perLine();
    return lines * stride() - (vertical() ? lineGap_ : columnGap_);
}

void GList::setNumItems(int count) {
    numItems_ = std::max(count, 0);
    if (numItems_ > 0) itemSize();
    layoutItems(true);
}

void GList::refreshVirtualList() {
    layoutItems(true);
}

void GList::setScrollPos(float pos) {
    const float view = vertical() ? height() : width();
    const float maxPos = std::max(0.f, contentLength() - view);
    pos = std::clamp(pos, 0.f, maxPos);
    if (pos == scroll_) return;
    scroll_ = pos;
    layoutItems(false);
}

void GList::scrollToView(int index) {
    if (index < 0 || index >= numItems_ || !haveItemSize_) return;
    const int line = index / perLine();
    const float start = static_cast<float>(line) * stride();
    const float view = vertical() ? height() : width();
    // Scrolls no further than needed. In a column with stride 110, view 300 and scroll 0, index 4
    // starts at 440 and ends at 550, so 250 is asked for, which setScrollPos then clamps.
    if (start < scroll_)
        setScrollPos(start);
    else if (start + stride() > scroll_ + view)
        setScrollPos(start + stride() - view);
}

GObject* GList::itemAt(int index) const {
    for (const auto& s : active_) {
        if (s.index == index) return s.object.get();
    }
    return nullptr;
}

int GList::itemIndex(const GObject* item) const {
    for (const auto& s : active_) {
        if (s.object.get() == item) return s.index;
    }
    return -1;
}

void GList::layoutItems(bool renderAll) {
    // Scroll stays inside the content after a change of length or size.
    const float view = vertical() ? height() : width();
    scroll_ = std::clamp(scroll_, 0.f, std::max(0.f, contentLength() - view));

    int first = 0, last = -1;
    if (numItems_ > 0 && haveItemSize_ && stride() > 0) {
        const int firstLine = static_cast<int>(std::floor(scroll_ / stride()));
        const int lastLine = static_cast<int>(std::floor((scroll_ + view) / stride()));
        first = std::max(firstLine * perLine(), 0);
        last = std::min((lastLine + 1) * perLine() - 1, numItems_ - 1);
    }

    // Items that left the view go to the pool (they leave the stage).
    std::vector<Slot> kept;
    for (auto& s : active_) {
        GObject* o = s.object.get();
        // Drops slots whose object has been destroyed or now belongs to another parent, as it is
        // no longer this list's to pool.
        if (!o || o->parent() != this) continue;
        if (s.index < first || s.index > last) {
            // detachChild gives ownership back at once, so the item escapes the end-of-frame
            // destruction and the loop below can reuse it.
            pool_.push_back(detachChild(o));
        } else {
            kept.push_back(s);
        }
    }
    active_ = std::move(kept);

    for (int i = first; i <= last; ++i) {
        GObject* o = itemAt(i);
        bool fresh = false;
        if (!o) {
            std::unique_ptr<GObject> item;
            if (!pool_.empty()) {
                item = std::move(pool_.back());
                pool_.pop_back();
            } else {
                item = makeItem();
            }
            o = &addChild(std::move(item));
            active_.push_back({i, o->weak()});
            fresh = true;
        }
        const int line = i / perLine(), col = i % perLine();
        if (vertical()) {
            o->setPosition(col * (itemSize_.w + columnGap_), line * stride() - scroll_);
        } else {
            o->setPosition(line * stride() - scroll_, 0);
        }
        // A plain scroll renders only items that have just received an index; a pooled one still
        // carries what its former index put there.
        if ((fresh || renderAll) && renderer_) renderer_(i, *o);
    }
}

void GList::draw(Canvas& canvas, const Affine& world, float alpha) {
    canvas.pushClip(world.box(width(), height()));
    drawChildren(canvas, world, alpha);
    canvas.popClip();
}

GObject* GList::hitTest(PointF p) {
    // Items scrolled partly out of view are clipped for clicks too.
    if (!contains(p)) return nullptr;
    return GComponent::hitTest(p);
}

}  // namespace acre
