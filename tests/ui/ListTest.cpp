/*
 * Checks a list that keeps row objects only for the part in view and fills them through a
 * renderer. The fixture's factory counts the rows made and its renderer counts the calls for each
 * index, which tells a reused row from a new one. Tests set the item count first, then scroll, tap
 * or draw, and recognise rows by the index written in their label. The last test takes its list
 * from a package instead.
 */
#include <map>

#include "UiTest.h"
#include "support/RecordingCanvas.h"
#include "ui/GGraph.h"
#include "ui/GList.h"
#include "ui/GTextField.h"

namespace acre::test {
namespace {

// A 400 x 300 list at (100, 100) of 100 x 50 rows with 10 between them: six rows in view.
class ListTest : public UiTest {
  protected:
    // The reference is bound here, so the base class must have `root` ready by the end of its own
    // constructor; its SetUp would be too late.
    ListTest() : list(root->addChild<GList>()) {
        list.setPosition(100, 100);
        list.setSize(400, 300);
        list.setItemFactory([this] {
            ++made;
            auto row = std::make_unique<GComponent>();
            row->setSize(100, 50);
            row->setOpaque(true);
            row->addChild<GTextField>().setName("label");
            return row;
        });
        list.setLayout(GList::Layout::Column, 1, 10);
        list.setItemRenderer([this](int index, GObject& item) {
            ++rendered[index];
            static_cast<GComponent&>(item).getChild<GTextField>("label")->setText(
                std::to_string(index));
        });
    }

    // Gives "-" when no row object exists for the index, which tells a missing row from one whose
    // label is empty.
    std::string labelAt(int index) {
        GObject* item = list.itemAt(index);
        return item ? static_cast<GComponent*>(item)->getChild<GTextField>("label")->text() : "-";
    }

    GList& list;
    int made = 0;
    std::map<int, int> rendered;
};

TEST_F(ListTest, OnlyTheRowsInViewExistAndScrolledOutOnesAreReused) {
    const size_t before = GObject::liveCount();
    list.setNumItems(100);
    EXPECT_EQ(list.numChildren(), 6);  // rows 0..5 touch 0..350 of a 300 view
    // Each row takes 50 + 10, but no gap follows the last one: 5990.
    EXPECT_FLOAT_EQ(list.contentLength(), 100 * 60 - 10);
    EXPECT_EQ(labelAt(0), "0");
    EXPECT_EQ(labelAt(6), "-");

    const int madeBefore = made;
    list.setScrollPos(3000);  // rows 50..55
    EXPECT_EQ(list.numChildren(), 6);
    EXPECT_EQ(made, madeBefore) << "items scrolled out were reused";
    EXPECT_EQ(labelAt(50), "50");
    EXPECT_EQ(labelAt(0), "-");
    // 3000 / 60 is exactly 50, so row 50 starts at the top edge; y counts from the view, not from
    // the content's start.
    EXPECT_FLOAT_EQ(list.itemAt(50)->y(), 0);
    EXPECT_EQ(list.itemIndex(list.itemAt(52)), 52);

    list.setScrollPos(1e9);  // clamped to the end
    // The content's length less the view: 5990 - 300 = 5690.
    EXPECT_FLOAT_EQ(list.scrollPos(), 100 * 60 - 10 - 300);
    EXPECT_EQ(labelAt(99), "99");
    // A row is two objects, the component and its label, so six rows make 12.
    EXPECT_LE(GObject::liveCount() - before, 12u) << "the list never grows with its length";

    // Cleared so that only the renders caused by the shorter list count. Its three rows are 170
    // long and fit the view, so the position has to fall back to 0.
    rendered.clear();
    list.setNumItems(3);
    EXPECT_FLOAT_EQ(list.scrollPos(), 0);
    EXPECT_EQ(list.numChildren(), 3);
    EXPECT_EQ(rendered, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
    list.setNumItems(0);
    EXPECT_EQ(list.numChildren(), 0);
}

TEST_F(ListTest, GridLayoutPlacesItemsRowByRow) {
    list.setLayout(GList::Layout::Grid, 3, 10, 20);
    list.setNumItems(10);
    // With three columns, item 4 is in row 1, column 1: x = 100 + 20, y = 50 + 10.
    EXPECT_EQ(list.itemAt(4)->position(), (PointF{120, 60}));
    EXPECT_EQ(list.numChildren(), 10);
    // Ten items in threes make 4 rows, 230 long, which fit in 300; that is why all ten exist.
    EXPECT_FLOAT_EQ(list.contentLength(), 4 * 60 - 10);
}

TEST_F(ListTest, ClickOnAnItemRaisesItemClickWithThatItem) {
    list.setNumItems(20);
    std::vector<int> clicked;
    list.addItemClickListener([&](EventContext& e) { clicked.push_back(list.itemIndex(e.item)); });
    // Row 2 covers 220 to 270 on the stage, so 245 hits it and 275 falls in the gap.
    tap(150, 100 + 60 * 2 + 25);  // inside row 2
    tap(150, 100 + 60 * 2 + 55);  // in the gap between rows 2 and 3
    tap(150, 450);                // below the list
    EXPECT_EQ(clicked, (std::vector<int>{2}));
}

TEST_F(ListTest, DragScrollsInsteadOfClickingAndTheWheelScrollsToo) {
    list.setNumItems(20);
    int clicks = 0;
    list.addItemClickListener([&](EventContext&) { ++clicks; });
    press(150, 300);
    root->dispatch(PointerEvent{PointerEvent::Type::Move, 150, 290});
    root->dispatch(PointerEvent{PointerEvent::Type::Move, 150, 180});
    release(150, 180);
    EXPECT_EQ(clicks, 0);
    // The whole way from the press counts, 300 - 180 = 120, which brings row 2 to the top.
    EXPECT_FLOAT_EQ(list.scrollPos(), 120);
    EXPECT_EQ(labelAt(2), "2");

    PointerEvent wheel{PointerEvent::Type::Wheel, 150, 200};
    wheel.wheelDelta = 60;
    root->dispatch(wheel);
    // 120 + 60 = 180 is where row 3 starts; row 2 ends at 170 and is out of view.
    EXPECT_FLOAT_EQ(list.scrollPos(), 180);
    EXPECT_EQ(labelAt(2), "-");
}

TEST_F(ListTest, DrawsInsideItsClip) {
    list.setNumItems(2);
    RecordingCanvas canvas;
    root->draw(canvas);
    ASSERT_FALSE(canvas.calls().empty());
    // The clip has to come first and its end last, so that whatever the rows draw lies between
    // them.
    EXPECT_EQ(canvas.calls().front().op, "clip");
    EXPECT_FLOAT_EQ(canvas.calls().front().box.w, 400);
    EXPECT_EQ(canvas.calls().back().op, "unclip");
    EXPECT_NE(canvas.find("1"), nullptr);
}

TEST_F(ListTest, ListFromAPackageMakesItsDefaultItem) {
    ASSERT_NE(UIPackage::addPackage(samplePackagePath()), nullptr);
    auto main = UIPackage::createObject("Sample", "Main");
    auto* n7 = static_cast<GComponent&>(*main).getChild<GList>("n7");
    ASSERT_NE(n7, nullptr);
    std::vector<int> seen;
    n7->setItemRenderer([&](int i, GObject& item) {
        seen.push_back(i);
        EXPECT_EQ(item.resourceURL(), "ui://smp1a2b3r0");
    });
    n7->setNumItems(10);
    // Rows start at 0, 90, 180, 270 and 360; a sixth would start at 450, outside the view.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));  // 80 + 10 a row in 400
}

}  // namespace
}  // namespace acre::test
