#include "ui/GProgressBar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ui/GTextField.h"

namespace acre {

void GProgressBar::setValue(float value) {
    value_ = value;
    refresh();
}

void GProgressBar::setMax(float max) {
    max_ = max;
    refresh();
}

void GProgressBar::setTitleType(TitleType type) {
    titleType_ = type;
    refresh();
}

void GProgressBar::captureBar() {
    if (GObject* bar = findChild("bar")) barFull_ = bar->width();
    refresh();
}

void GProgressBar::refresh() {
    const float ratio = max_ > 0 ? std::clamp(value_ / max_, 0.f, 1.f) : 0.f;
    if (GObject* bar = findChild("bar")) {
        if (barFull_ < 0) barFull_ = bar->width();
        bar->setWidth(barFull_ * ratio);
    }
    if (auto* title = dynamic_cast<GTextField*>(findChild("title"))) {
        const auto whole = [](float v) { return static_cast<long long>(std::lround(v)); };
        switch (titleType_) {
            case TitleType::Percent:
                title->setText(fmt::format("{}%", whole(ratio * 100)));
                break;
            case TitleType::ValueAndMax:
                title->setText(fmt::format("{}/{}", whole(value_), whole(max_)));
                break;
            case TitleType::Value:
                title->setText(fmt::format("{}", whole(value_)));
                break;
            case TitleType::Max:
                title->setText(fmt::format("{}", whole(max_)));
                break;
            case TitleType::None:
                break;
        }
    }
}

}  // namespace acre
