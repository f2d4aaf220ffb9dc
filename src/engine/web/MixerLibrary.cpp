// The browser build links SDL2_mixer: the table is filled at once.
#include "engine/MixerLibrary.h"

namespace acre {

std::shared_future<const MixerLibrary*> loadMixerLibrary() {
    static const MixerLibrary mixer = [] {
        MixerLibrary m;
#define ACRE_MIXER_LINKED(name) m.name = &::name;
        ACRE_MIXER_FUNCTIONS(ACRE_MIXER_LINKED)
#undef ACRE_MIXER_LINKED
        return m;
    }();
    std::promise<const MixerLibrary*> ready;
    ready.set_value(&mixer);
    return ready.get_future().share();
}

}  // namespace acre
