#pragma once

/// The game's choice of crash model. When enabled, wings and aircraft parts break away and the pig goes limp and later
/// stands up; otherwise the legacy crash applies. Off until the flight presets say otherwise.
namespace Vostrelin::CrashBreakup {

bool Enabled();
void Set(bool enabled);

} // namespace Vostrelin::CrashBreakup
