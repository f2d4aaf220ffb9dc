/*
 * Passes a button's title, icon and pressed state on to optional children and a controller,
 * keeping its own copy of each value so the getters work without them.
 */
#include "ui/GButton.h"

#include "ui/Controller.h"
#include "ui/GLoader.h"
#include "ui/GTextField.h"

namespace acre {

GButton::GButton() {
    setOpaque(true);
}

void GButton::setTitle(const std::string& title) {
    title_ = title;
    GObject* t = findChild("title");
    if (auto* text = dynamic_cast<GTextField*>(t))
        text->setText(title);
    else if (auto* inner = dynamic_cast<GButton*>(t))
        inner->setTitle(title);
}

void GButton::setIcon(const std::string& url) {
    icon_ = url;
    if (auto* loader = dynamic_cast<GLoader*>(findChild("icon"))) loader->setURL(url);
}

void GButton::setPressed(bool pressed) {
    pressed_ = pressed;
    if (Controller* c = findController("button")) {
        const int page = c->pageIndex(pressed ? "down" : "up");
        // A controller without the wanted page is left as it is, with no error logged.
        if (page >= 0) c->setSelectedIndex(page);
    }
}

}  // namespace acre
