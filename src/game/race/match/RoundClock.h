#pragma once

#include <string>

namespace Vostrelin::RoundClock {

/// "01:05" for 64.2 s left: whole minutes and seconds, the seconds rounded up, never below zero.
std::string Format(float secondsLeft);

} // namespace Vostrelin::RoundClock
