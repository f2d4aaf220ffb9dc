// What the toolkit tells the frame loop: a change of what an object on the stage shows raises
// Redraw, setting what it already has does not, and nothing off the stage does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/Redraw.h"
#include "ui/Controller.h"
#include "ui/GGraph.h"
#include "ui/GImage.h"
#include "ui/GLoader.h"
#include "ui/GTextField.h"

namespace acre::test {
namespace {

using RedrawTest = UiTest;

// Builds one small panel with build(), then uses raises() to compare the Redraw generation counter
// before and after a change. The first test hangs the panel under the root and runs a table of
// changes, where the first call must move the counter and the same call again must not. Those rows
// share one panel and run in table order, so a row starts from the state the earlier ones left.
// The second test builds under a component that has no parent and expects silence until that
// component joins the root.
struct Objects {
    GComponent* panel;
    GTextField* text;
    GImage* image;
    GGraph* graph;
    GLoader* loader;
    Controller* pages;
};

Objects build(GComponent& parent) {
    auto& panel = parent.addChild<GComponent>();
    // Braced initialisers run left to right, so the children stand as text 0, image 1, graph 2,
    // loader 3. The order row relies on this: moving the text to index 3 is a real change.
    Objects o{&panel,
              &panel.addChild<GTextField>(),
              &panel.addChild<GImage>(),
              &panel.addChild<GGraph>(),
              &panel.addChild<GLoader>(),
              nullptr};
    o.pages =
        &panel.addController(std::make_unique<Controller>("c", std::vector<std::string>{"a", "b"}));
    // Ties the image to page 0, so selecting page 1 later alters what is displayed. The picture
    // row runs before that switch.
    o.pages->addDisplayGear(*o.image, {0});
    o.text->setText("12:00");
    o.image->setImage("a.png");
    return o;
}

bool raises(const std::function<void()>& change) {
    const uint64_t before = Redraw::generation();
    change();
    return Redraw::generation() != before;
}

TEST_F(RedrawTest, AChangeOnTheStageRaisesItAndTheSameValueDoesNot) {
    const Objects o = build(*root);
    const struct {
        const char* what;
        std::function<void()> change, same;
    } cases[] = {
        {"position", [&] { o.panel->setPosition(5, 6); }, [&] { o.panel->setPosition(5, 6); }},
        {"size", [&] { o.graph->setSize(10, 20); }, [&] { o.graph->setSize(10, 20); }},
        {"scale", [&] { o.panel->setScale(2, 2); }, [&] { o.panel->setScale(2, 2); }},
        {"pivot", [&] { o.panel->setPivot(.5f, .5f); }, [&] { o.panel->setPivot(.5f, .5f); }},
        {"rotation", [&] { o.graph->setRotation(30); }, [&] { o.graph->setRotation(30); }},
        {"alpha", [&] { o.graph->setAlpha(.5f); }, [&] { o.graph->setAlpha(.5f); }},
        {"visible", [&] { o.graph->setVisible(false); }, [&] { o.graph->setVisible(false); }},
        {"text", [&] { o.text->setText("11:59"); }, [&] { o.text->setText("11:59"); }},
        {"text colour",
         [&] {
             o.text->setColor({1, 2, 3, 255});
         },
         [&] {
             o.text->setColor({1, 2, 3, 255});
         }},
        {"font size", [&] { o.text->setFontSize(30); }, [&] { o.text->setFontSize(30); }},
        {"picture", [&] { o.image->setImage("b.png"); }, [&] { o.image->setImage("b.png"); }},
        {"graph colour",
         [&] {
             // The visible row has already hidden the graph, so this expects a raise even for a
             // new colour on an invisible object.
             o.graph->setColor({9, 9, 9, 255});
         },
         [&] {
             o.graph->setColor({9, 9, 9, 255});
         }},
        {"loader address", [&] { o.loader->setURL("c.png"); }, [&] { o.loader->setURL("c.png"); }},
        {"loader fill", [&] { o.loader->setFill(GLoader::Fill::None); },
         [&] { o.loader->setFill(GLoader::Fill::None); }},
        {"controller page", [&] { o.pages->setSelectedIndex(1); },
         [&] { o.pages->setSelectedIndex(1); }},
        {"order of children", [&] { o.panel->setChildIndex(o.text, 3); },
         [&] { o.panel->setChildIndex(o.text, 3); }},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(raises(c.change)) << c.what;
        EXPECT_FALSE(raises(c.same)) << c.what;
    }
    EXPECT_TRUE(raises([&] { o.panel->addChild<GGraph>(); })) << "a child added";
    EXPECT_TRUE(raises([&] { o.panel->removeChild(o.graph); })) << "a child removed";
}

TEST_F(RedrawTest, NothingOffTheStageRaisesIt) {
    auto detached = std::make_unique<GComponent>();
    const Objects o = build(*detached);
    // All the changes share one closure, so a raise from any of them fails the check.
    EXPECT_FALSE(raises([&] {
        o.panel->setPosition(1, 2);
        o.text->setText("x");
        o.image->setImage("c.png");
        o.pages->setSelectedIndex(1);
        o.panel->addChild<GGraph>();
    }));
    // Ownership of the tree passes to the root here, and the panel comes along with its earlier
    // changes.
    EXPECT_TRUE(raises([&] { root->addChild(std::move(detached)); })) << "coming onto the stage";
}

}  // namespace
}  // namespace acre::test
