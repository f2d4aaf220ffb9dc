#include "framework/ModuleConfigSeting.h"

#include "framework/ModuleConfig.h"

namespace acre {

void ModuleConfigSeting::init(ModuleConfig& config) {
    // Any number of floating tips may be up at once, without dimming what is below.
    if (ConfigVO* piaozi = config.find("Common", "Piaozi")) {
        piaozi->modal = false;
        piaozi->single = false;
    }
}

}  // namespace acre
