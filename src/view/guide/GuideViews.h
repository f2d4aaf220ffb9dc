// Registers the behaviour classes of the UI package Guide (the tutorial).
#pragma once

namespace acre {

void registerGuideViews();

}  // namespace acre
