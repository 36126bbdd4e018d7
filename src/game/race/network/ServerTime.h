#pragma once

#include "engine/core/DateTime.h"

/// The races' shared clock counts from its own epoch, in whole milliseconds or seconds cut toward zero.
namespace Vostrelin::ServerTime {

inline const Engine::DateTime Epoch{2026, 1, 1};

int64_t ToMilliseconds(Engine::DateTime utc);
int64_t ToSeconds(Engine::DateTime utc);
inline constexpr int64_t MillisecondsToSeconds(int64_t milliseconds) {
    return milliseconds / 1000;
}

} // namespace Vostrelin::ServerTime
