// The window registry's entries as generated from the UI packages: tools/acre-uigen writes
// the definition of fill from each package's exported items (never edited by hand).
#pragma once

namespace acre {

class ModuleConfig;

struct ModuleConfigAuto {
    static void fill(ModuleConfig& config);
};

}  // namespace acre
