// One item of a UI package as read from its description: an image (a file) or a component
// (its size, controllers, children, transitions and kind). Parsed once when the package
// loads; objects are made from it by UIObjectFactory.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "ui/Affine.h"
#include "ui/GList.h"
#include "ui/GLoader.h"
#include "ui/GObject.h"
#include "ui/GProgressBar.h"
#include "ui/Transition.h"

namespace acre {

class UIPackage;

struct ChildDesc {
    ObjectKind kind = ObjectKind::Component;
    std::string name;
    float x = 0, y = 0;
    std::optional<SizeF> size;
    float pivotX = 0, pivotY = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true, touchable = true;
    bool tiedToBottom = false;  // "relation": "bottom"

    std::string src;  // image or component: item name in this package, or a "ui://" address
    std::string url;  // loader
    GLoader::Fill fill = GLoader::Fill::Fit;
    Color color{0, 0, 0, 255};  // graph
    std::string text;           // text
    TextStyle style;
    bool autoSize = false;

    // Per-instance settings of components of a kind.
    std::optional<std::string> title, icon;
    std::optional<float> value, max;
    std::string defaultItem;  // list
    GList::Layout layout = GList::Layout::Column;
    int lineCount = 1;
    float lineGap = 0, columnGap = 0;

    // Gears: indexes into the owner's controllers, -1 for none.
    int displayController = -1;
    std::vector<int> displayPages;
    int xyController = -1;
    std::map<int, PointF> xyPages;
};

struct ControllerDesc {
    std::string name;
    std::vector<std::string> pages;
    int selected = 0;
};

struct TransitionDesc {
    std::string name;
    std::vector<Transition::Item> items;
};

struct ComponentDesc {
    SizeF size;
    ObjectKind extension = ObjectKind::Component;  // Component, Button or ProgressBar
    bool opaque = true;
    std::vector<ControllerDesc> controllers;
    std::vector<ChildDesc> children;
    std::vector<TransitionDesc> transitions;
    std::string title, icon;  // button
    float value = 0, max = 100;
    GProgressBar::TitleType titleType = GProgressBar::TitleType::Percent;
};

struct PackageItem {
    enum class Type { Image, Component };
    Type type = Type::Image;
    std::string id, name;
    std::string file;  // image: the resolved file path
    SizeF size;        // image: the declared size (0 x 0: the picture's own)
    std::shared_ptr<const ComponentDesc> component;
    const UIPackage* owner = nullptr;  // the package that holds this item: it outlives it
};

}  // namespace acre
