#include "view/ViewRegistry.h"

// One register function per package folder, each in that folder.

namespace acre {

void registerViews() {
}

}  // namespace acre
