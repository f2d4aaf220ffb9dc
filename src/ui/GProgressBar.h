// A progress bar: the child "bar" is stretched to value / max of its full width, and the
// child "title", when present, shows the value as the title kind says.
#pragma once

#include "ui/GComponent.h"

namespace acre {

class GProgressBar : public GComponent {
  public:
    // None leaves the title to its owner (a status line).
    enum class TitleType { Percent, ValueAndMax, Value, Max, None };

    ObjectKind kind() const override { return ObjectKind::ProgressBar; }

    float value() const { return value_; }
    void setValue(float value);
    float max() const { return max_; }
    void setMax(float max);
    TitleType titleType() const { return titleType_; }
    void setTitleType(TitleType type);
    // Takes the bar's current width as its full width (done once the children are built).
    void captureBar();

  private:
    void refresh();

    float value_ = 0, max_ = 100;
    float barFull_ = -1;
    TitleType titleType_ = TitleType::Percent;
};

}  // namespace acre
