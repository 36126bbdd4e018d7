/*
 * Subtracts the epoch's ticks before dividing, so 1.5 seconds after the epoch gives 1500 or 1.
 */
#include "game/race/network/ServerTime.h"

namespace Vostrelin::ServerTime {

int64_t ToMilliseconds(Engine::DateTime utc) {
    return (utc.Ticks() - Epoch.Ticks()) / Engine::TimeSpan::TicksPerMillisecond;
}

int64_t ToSeconds(Engine::DateTime utc) {
    return (utc.Ticks() - Epoch.Ticks()) / Engine::TimeSpan::TicksPerSecond;
}

} // namespace Vostrelin::ServerTime
