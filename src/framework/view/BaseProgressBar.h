// Base of bound progress-bar classes: the toolkit's bar with a registry entry and the short
// forms of bound views; no lifecycle of its own.
#pragma once

#include "framework/view/BoundView.h"
#include "ui/GProgressBar.h"

namespace acre {

class BaseProgressBar : public GProgressBar, public BoundView {
  protected:
    GObject& viewObject() override { return *this; }
};

}  // namespace acre
