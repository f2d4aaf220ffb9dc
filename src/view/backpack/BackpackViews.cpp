/*
 * Binds the Backpack package's window and its list entry to their behaviour classes.
 */
#include "view/backpack/BackpackViews.h"

#include "framework/view/ViewBinding.h"
#include "view/backpack/BackpackMain.h"
#include "view/backpack/BackpackMainCell.h"

namespace acre {

void registerBackpackViews() {
    ViewBinding& binding = ViewBinding::get();
    binding.registerClass<BackpackMain>("Backpack", "BackpackMain");
    // BackpackMain's renderer fills only the entries that cast to this class.
    binding.registerClass<BackpackMainCell>("Backpack", "BackpackMainCell");
}

}  // namespace acre
