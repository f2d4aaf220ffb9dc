// Hand-made adjustments of the generated registry entries, applied once at start.
#pragma once

namespace acre {

class ModuleConfig;

struct ModuleConfigSeting {
    static void init(ModuleConfig& config);
};

}  // namespace acre
