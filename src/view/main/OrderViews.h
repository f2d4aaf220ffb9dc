// Registers the classes of the order panel, the order window and their cells (package Main).
#pragma once

namespace acre {

void registerOrderViews();

}  // namespace acre
