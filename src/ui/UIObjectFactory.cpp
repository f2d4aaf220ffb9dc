/*
 * Builds a tree of UI objects from package descriptions. create() makes an image directly; for a
 * component it picks the class, fills it and then runs onConstruct, while fill() makes each child
 * through createChild(), which calls create() again for images and nested components. Children are
 * therefore complete before their parent's onConstruct runs. A reference that can't be resolved is
 * logged and replaced by an empty object, so callers get an object in every case. The installed
 * creator and the nesting depth are shared by all calls.
 */
#include "ui/UIObjectFactory.h"

#include "platform/Log.h"
#include "ui/Controller.h"
#include "ui/GButton.h"
#include "ui/GGraph.h"
#include "ui/GImage.h"
#include "ui/GList.h"
#include "ui/GLoader.h"
#include "ui/GProgressBar.h"
#include "ui/GTextField.h"
#include "ui/Transition.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

// The creator lives in a function-local static, which is built on first use, so a binding can be
// installed even while other statics are still being initialised.
UIObjectFactory::ExtensionCreator& creator() {
    static UIObjectFactory::ExtensionCreator fn;
    return fn;
}

// Components nested deeper than this are taken for a component that holds itself.
constexpr int kMaxDepth = 32;
// Number of component creations in progress, one inside the other. create() tests it before
// raising it, so 32 nested levels are built and the 33rd comes back as an empty component.
int depth = 0;

// Lowers the count on every way out of create(), an exception included; a missed decrement would
// use up the depth allowance for good.
struct DepthGuard {
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
};

const char* kindName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Button:
            return "button";
        case ObjectKind::ProgressBar:
            return "progress bar";
        default:
            return "component";
    }
}

}  // namespace

void UIObjectFactory::setExtensionCreator(ExtensionCreator fn) {
    creator() = std::move(fn);
}

// Needs a component item, since item.component is read without a test. The creator may return null
// to decline, and the plain class is then made. An object of the wrong class is destroyed and
// logged, because a button or progress bar description needs the matching base class; for a plain
// component any GComponent will do.
std::unique_ptr<GComponent> UIObjectFactory::makeComponent(const PackageItem& item) {
    const ObjectKind kind = item.component->extension;
    if (creator()) {
        if (std::unique_ptr<GComponent> bound = creator()(item.owner->name(), item.name, kind)) {
            const bool fits = kind == ObjectKind::Button
                                  ? dynamic_cast<GButton*>(bound.get()) != nullptr
                              : kind == ObjectKind::ProgressBar
                                  ? dynamic_cast<GProgressBar*>(bound.get()) != nullptr
                                  : true;
            if (fits) return bound;
            Log::error("binding of {}/{}: the class given is not a {}; the plain one is used",
                       item.owner->name(), item.name, kindName(kind));
        }
    }
    switch (kind) {
        case ObjectKind::Button:
            return std::make_unique<GButton>();
        case ObjectKind::ProgressBar:
            return std::make_unique<GProgressBar>();
        default:
            return std::make_unique<GComponent>();
    }
}

std::unique_ptr<GObject> UIObjectFactory::create(const PackageItem& item) {
    if (item.type == PackageItem::Type::Image) {
        auto image = std::make_unique<GImage>();
        image->setImage(item.file);
        image->setSize(item.size.w, item.size.h);
        image->setResourceURL(item.owner->url(item));
        return image;
    }
    if (depth >= kMaxDepth) {
        Log::error("UI package {}: component {} nests itself; left empty", item.owner->name(),
                   item.name);
        return std::make_unique<GComponent>();
    }
    DepthGuard guard;
    std::unique_ptr<GComponent> component = makeComponent(item);
    fill(*component, item);
    component->onConstruct();
    return component;
}

// Makes the object for its kind, then applies the settings common to all kinds. For a nested
// component create() has already run its onConstruct by then, so that hook does not yet see the
// name, position or title given here.
std::unique_ptr<GObject> UIObjectFactory::createChild(const ChildDesc& d,
                                                      const PackageItem& owner) {
    std::unique_ptr<GObject> obj;
    auto missing = [&](const std::string& what) {
        Log::error("UI package {} ({}): component {}: child {}: {} {} not found",
                   owner.owner->name(), owner.owner->file(), owner.name, d.name, what, d.src);
    };
    switch (d.kind) {
        case ObjectKind::Image: {
            const PackageItem* img = owner.owner->resolveRef(d.src);
            if (!img || img->type != PackageItem::Type::Image) {
                missing("image");
                obj = std::make_unique<GImage>();
            } else {
                obj = create(*img);
            }
            break;
        }
        case ObjectKind::Text: {
            auto text = std::make_unique<GTextField>();
            text->setStyle(d.style);
            text->setText(d.text);
            text->setAutoSize(d.autoSize);
            obj = std::move(text);
            break;
        }
        case ObjectKind::Graph: {
            auto graph = std::make_unique<GGraph>();
            graph->setColor(d.color);
            obj = std::move(graph);
            break;
        }
        case ObjectKind::Loader: {
            auto loader = std::make_unique<GLoader>();
            loader->setFill(d.fill);
            // Name and size are set ahead of the URL, so both are in place when setURL() runs;
            // without a described size the loader starts at 0 by 0.
            loader->setSize(d.size ? d.size->w : 0, d.size ? d.size->h : 0);
            loader->setName(d.name);
            loader->setURL(d.url);
            obj = std::move(loader);
            break;
        }
        case ObjectKind::List: {
            auto list = std::make_unique<GList>();
            list->setDefaultItem(d.defaultItem);
            list->setLayout(d.layout, d.lineCount, d.lineGap, d.columnGap);
            obj = std::move(list);
            break;
        }
        default: {
            const PackageItem* ref = owner.owner->resolveRef(d.src);
            if (!ref || ref->type != PackageItem::Type::Component) {
                missing("component");
                obj = std::make_unique<GComponent>();
            } else {
                obj = create(*ref);
            }
            break;
        }
    }
    obj->setName(d.name);
    obj->setPosition(d.x, d.y);
    // Without a size of its own the child keeps the one create() took from the referenced item.
    if (d.size) obj->setSize(d.size->w, d.size->h);
    obj->setPivot(d.pivotX, d.pivotY);
    obj->setScale(d.scaleX, d.scaleY);
    obj->setRotation(d.rotation);
    obj->setAlpha(d.alpha);
    obj->setVisible(d.visible);
    obj->setTouchable(d.touchable);
    obj->setTiedToBottom(d.tiedToBottom);
    // fill() has already set the component's own title and icon, so the values of this use replace
    // them. The test is for presence: a title given as an empty text still replaces the default.
    if (auto* button = dynamic_cast<GButton*>(obj.get())) {
        if (d.title) button->setTitle(*d.title);
        if (d.icon) button->setIcon(*d.icon);
    }
    if (auto* bar = dynamic_cast<GProgressBar*>(obj.get())) {
        if (d.max) bar->setMax(*d.max);
        if (d.value) bar->setValue(*d.value);
    }
    return obj;
}

void UIObjectFactory::fill(GComponent& c, const PackageItem& item) {
    const ComponentDesc& desc = *item.component;
    c.setResourceURL(item.owner->url(item));
    c.setSize(desc.size.w, desc.size.h);
    c.setOpaque(desc.opaque);
    // Kept in description order, because the children's gears hold indexes into that list. All
    // controllers must exist before the first child is added; a negative index means the child has
    // no such gear.
    std::vector<Controller*> controllers;
    for (const auto& cd : desc.controllers) {
        controllers.push_back(
            &c.addController(std::make_unique<Controller>(cd.name, cd.pages, cd.selected)));
    }
    for (const auto& cd : desc.children) {
        GObject& child = c.addChild(createChild(cd, item));
        if (cd.displayController >= 0)
            controllers[cd.displayController]->addDisplayGear(child, cd.displayPages);
        if (cd.xyController >= 0) {
            controllers[cd.xyController]->addPositionGear(child, cd.xyPages, {cd.x, cd.y});
        }
    }
    for (const auto& td : desc.transitions) {
        c.addTransition(std::make_unique<Transition>(c, td.name, td.items));
    }
    if (auto* button = dynamic_cast<GButton*>(&c)) {
        if (!desc.title.empty()) button->setTitle(desc.title);
        if (!desc.icon.empty()) button->setIcon(desc.icon);
    }
    if (auto* bar = dynamic_cast<GProgressBar*>(&c)) {
        // The bar is captured only after the children have been added, and before the maximum and
        // value are set on it.
        bar->captureBar();
        bar->setTitleType(desc.titleType);
        bar->setMax(desc.max);
        bar->setValue(desc.value);
    }
}

}  // namespace acre
