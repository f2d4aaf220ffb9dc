/*
 * Names the play group and fetches the registry's single instance, cast to its own type.
 */
#include "model/signal/SignalGamePlay.h"

#include "model/signal/Signal.h"

namespace acre {

SignalGamePlay::SignalGamePlay() : SignalGroup("GamePlay") {}

const SignalGamePlay& SignalGamePlay::get() {
    return static_cast<const SignalGamePlay&>(*Signal::get("GamePlay"));
}

}  // namespace acre
