/*
 * Builds the stack of layers and moves one shared modal component beneath the window that needs
 * it. initLayer has to run before a layer is asked for, since getLayer dereferences the stored
 * pointers. onInit makes the modal component a child of the scene itself; addChildToLayer and
 * adjustModalLayer later move it into the layer of the modal window, and the click handler reads
 * that parent to find the window to tell. Modal windows are recognised by the registry entry they
 * carry, so an unbound child never counts as one.
 */
#include "framework/view/GameScene.h"

#include "framework/view/BaseWindow.h"
#include "framework/view/BoundView.h"
#include "framework/view/ModalBlurBg.h"
#include "framework/view/NotchStrip.h"
#include "platform/Log.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

constexpr const char* kLayerNames[kLayerCount] = {"BGLAYER",    "FACELAYER", "WINLAYER",
                                                  "POPUPLAYER", "TOPLAYER",  "GUIDELAYER"};

constexpr int tagOf(UIVIEWTYPE t) {
    return static_cast<int>(t);
}

bool isModalWindow(const ConfigVO* entry) {
    return entry && entry->modal && !entry->fullScreen;
}

}  // namespace

GameScene::GameScene() {
    setName("GameScene");
    const DisplayMetrics& d = display();
    setSize(static_cast<float>(d.width), static_cast<float>(d.height));
}

void GameScene::initLayer() {
    for (int i = 0; i < kLayerCount; ++i) {
        // Each layer is added above the one before, so the index is the tag and the drawing order
        // at once.
        auto& layer = addChild<GComponent>();
        layer.setName(kLayerNames[i]);
        layer.setSize(width(), height());
        layers_[i] = &layer;
    }
}

void GameScene::onInit() {
    UIPackage::addPackage(kModalPackage);
    std::unique_ptr<GObject> made = UIPackage::createObject("Loading", kModalItem);
    auto* modal = dynamic_cast<GComponent*>(made.get());
    if (!modal) {
        // An image of that name: wrap it so the layer still dims and catches clicks.
        auto wrapper = std::make_unique<GComponent>();
        wrapper->addChild(std::move(made));
        made = std::move(wrapper);
        modal = static_cast<GComponent*>(made.get());
    }
    modal->setName(kModalItem);
    modal->setSize(width(), height());
    modal->setOpaque(true);
    modal->setVisible(false);
    // The scene is held weakly, so a click that arrives after it is gone does nothing.
    modal->addClickListener([self = weak()](EventContext&) {
        if (auto* scene = static_cast<GameScene*>(self.get())) scene->onClickOutSide();
    });
    modal_ = modal->weak();
    addChildAt(std::move(made), 0);

    const double notch = display().NotchHeight;
    if (notch > 0) {
        auto& strip = addChild<NotchStrip>(kNotchImage);
        strip.setName("notch");
        strip.setPosition(0, 0);
        strip.setSize(width(), static_cast<float>(notch));
    }
}

GComponent* GameScene::modalLayer() const {
    return static_cast<GComponent*>(modal_.get());
}

GComponent& GameScene::getLayer(int tag) const {
    if (tag < 0 || tag >= kLayerCount) tag = tagOf(UIVIEWTYPE::WINLAYER);
    return *layers_[tag];
}

ConfigVO* GameScene::entryOf(const GObject* view) {
    const auto* bound = dynamic_cast<const BoundView*>(view);
    return bound ? bound->configVO() : nullptr;
}

GObject& GameScene::addChildToLayer(std::unique_ptr<GObject> view, int tag) {
    GComponent& layer = getLayer(tag);
    const ConfigVO* entry = entryOf(view.get());
    GComponent* modal = modalLayer();
    // The modal layer is raised before the view is added: the view then lands on top and the modal
    // layer is the child right below it.
    if (modal && tag != tagOf(UIVIEWTYPE::BGLAYER) && isModalWindow(entry)) {
        modal->setVisible(true);
        if (modal->parent() != &layer) {
            layer.addChild(modal);
        } else {
            layer.moveToTop(modal);
        }
        if (entry->blurBg) addModalBlurBg();
    }
    return layer.addChild(std::move(view));
}

void GameScene::adjustModalLayer() {
    GComponent* modal = modalLayer();
    if (!modal) return;
    // Layers are walked from the top down and children from last to first, so the first match is
    // the topmost modal window and the search can stop there.
    for (UIVIEWTYPE t : {UIVIEWTYPE::TOPLAYER, UIVIEWTYPE::POPUPLAYER, UIVIEWTYPE::WINLAYER,
                         UIVIEWTYPE::FACELAYER}) {
        GComponent& layer = getLayer(tagOf(t));
        for (int i = layer.numChildren() - 1; i >= 0; --i) {
            GObject* child = layer.getChildAt(i);
            if (child == modal || !child->visible() || !child->parent() ||
                !isModalWindow(entryOf(child)))
                continue;
            modal->setVisible(true);
            if (modal->parent() != &layer) {
                // Inserting at the window's own index pushes the window up by one, which leaves
                // the modal layer directly beneath it.
                layer.addChildAt(modal, i);
            } else {
                const int m = layer.getChildIndex(modal);
                // The target allows for the slot the modal layer gives up. With the modal layer at
                // 1 and the window at 3 the target is 2, and the window stays at 3. With the modal
                // layer at 4 and the window at 3 the target is 3, and the window moves up to 4.
                layer.setChildIndex(modal, m < i ? i - 1 : i);
            }
            return;
        }
    }
    if (modal->visible()) {
        modal->setVisible(false);
        // The blurred picture lasts as long as some modal window is open. Clearing the reference
        // lets addModalBlurBg make a new picture for the next one.
        if (GObject* blur = blurBg_.get()) blur->removeFromParent();
        blurBg_.reset();
    }
}

void GameScene::hiddenLayerOtherView(const GObject* view, int layerTag) {
    GComponent& layer = getLayer(layerTag);
    for (int i = layer.numChildren() - 1; i >= 0; --i) {
        GObject* child = layer.getChildAt(i);
        // The modal layer is hidden too when it sits in this layer; adjustModalLayer shows it
        // again if a visible modal window is found.
        if (child != view) child->setVisible(false);
    }
}

void GameScene::closeLayerOtherView(const GObject* view, int layerTag) {
    GComponent& layer = getLayer(layerTag);
    for (int i = layer.numChildren() - 1; i >= 0; --i) {
        if (i >= layer.numChildren()) continue;  // an unanimated close took children out
        GObject* child = layer.getChildAt(i);
        if (child == view) continue;
        if (auto* window = dynamic_cast<BaseWindow*>(child)) window->close(false);
    }
}

BaseWindow* GameScene::getWindow(const ConfigVO* config, int layer) const {
    if (!config) return nullptr;
    auto topmostIn = [config](const GComponent& l) -> BaseWindow* {
        for (int i = l.numChildren() - 1; i >= 0; --i) {
            auto* window = dynamic_cast<BaseWindow*>(l.getChildAt(i));
            if (window && window->configVO() == config) return window;
        }
        return nullptr;
    };
    if (layer >= 0) return topmostIn(getLayer(layer));
    // The entry's own layer is searched first and then skipped by address below, so it is not
    // searched twice. The background layer is missing from the fallback list and is reached only
    // as the own layer or by an explicit `layer`.
    const GComponent* own = &getLayer(config->layerTag);
    if (BaseWindow* w = topmostIn(*own)) return w;
    for (UIVIEWTYPE t : {UIVIEWTYPE::WINLAYER, UIVIEWTYPE::POPUPLAYER, UIVIEWTYPE::TOPLAYER,
                         UIVIEWTYPE::GUIDELAYER, UIVIEWTYPE::FACELAYER}) {
        const GComponent& l = getLayer(tagOf(t));
        if (&l == own) continue;
        if (BaseWindow* w = topmostIn(l)) return w;
    }
    return nullptr;
}

void GameScene::onClickOutSide() {
    GComponent* modal = modalLayer();
    GComponent* layer = modal ? modal->parent() : nullptr;
    // Until the first modal window is added the modal layer's parent is the scene, whose children
    // are layers and not windows.
    if (!layer || layer == this || layer->numChildren() == 0) return;
    if (auto* window = dynamic_cast<BaseWindow*>(layer->getChildAt(layer->numChildren() - 1)))
        window->onClickOutSide();
}

void GameScene::addModalBlurBg() {
    GComponent* modal = modalLayer();
    if (!modal || blurBg_) return;
    const DisplayMetrics& d = display();
    auto& blur = static_cast<ModalBlurBg&>(modal->addChildAt(std::make_unique<ModalBlurBg>(), 0));
    blur.setName("blurBg");
    blur.setSize(static_cast<float>(d.width), static_cast<float>(d.height));
    // Centres the screen-sized picture on the modal layer: a display 1400 wide over a modal layer
    // 1280 wide gives x = -60.
    blur.setPosition((modal->width() - blur.width()) / 2, (modal->height() - blur.height()) / 2);
    blurBg_ = blur.weak();
}

}  // namespace acre
