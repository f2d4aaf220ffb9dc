// The root component of the game's UI: six layers, one per UIVIEWTYPE, drawn bottom to top
// (background, face, window, popup, top, guide), and one shared modal layer that is kept
// directly beneath the topmost visible modal window so that everything below it is dimmed and
// unclickable; a click on it goes to the window above. It also fills the screen notch band
// and can put a blurred picture of the screen under the modal layer.
//
// Made by the window manager (UIManager::createScene), which keeps it and opens the main
// screen in it.
#pragma once

#include <array>
#include <memory>

#include "framework/ConfigVO.h"
#include "framework/Display.h"
#include "framework/view/BaseScene.h"

namespace acre {

class BaseWindow;

class GameScene : public BaseScene {
  public:
    // The modal layer's package and item, and the notch band's picture.
    static constexpr const char* kModalPackage = "ui/Loading";
    static constexpr const char* kModalItem = "ModalLayer";
    static constexpr const char* kNotchImage = "image/shipei.png";

    GameScene();

    void initLayer() override;
    // Makes the modal layer (hidden, below all layers) and the notch strip.
    void onInit() override;

    // The layer of a UIVIEWTYPE value; any other value gives the window layer.
    GComponent& getLayer(int tag) const;
    // Adds `view` on top of its layer; a modal, not full-screen entry outside the background
    // layer brings the modal layer along, just beneath it.
    GObject& addChildToLayer(std::unique_ptr<GObject> view, int tag);
    // Puts the modal layer beneath the topmost visible modal window of the top, popup, window
    // and face layers (never the guide or background layer), or hides it when there is none.
    void adjustModalLayer();
    void hiddenLayerOtherView(const GObject* view, int layerTag);
    void closeLayerOtherView(const GObject* view, int layerTag);
    // The topmost window of `config` in `layer`, or without a layer the first found in the
    // entry's own layer, then the window, popup, top, guide and face layers.
    BaseWindow* getWindow(const ConfigVO* config, int layer = -1) const;
    // The modal layer was clicked: the topmost child of its layer hears of it.
    void onClickOutSide();
    // Puts a blurred picture of the screen under the modal layer's content (once).
    void addModalBlurBg();

    GComponent* modalLayer() const;
    GObject* modalBlurBg() const { return blurBg_.get(); }

    // The entry a view was bound to, or null.
    static ConfigVO* entryOf(const GObject* view);

  private:
    std::array<GComponent*, kLayerCount> layers_{};  // children of the scene: live as long as it
    WeakRef<GObject> modal_;
    WeakRef<GObject> blurBg_;
};

}  // namespace acre
