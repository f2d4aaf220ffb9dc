// The tutorial's first speech bubble ("sow here"); its text lies in the UI package and a tap
// on it does nothing.
#pragma once

#include "view/guide/auto/GuideChat1Base.h"

namespace acre {

class GuideChat1 : public GuideChat1Base {};

}  // namespace acre
