/*
 * Keeps the flag in an engine system, so Enabled returns what Set last stored, and false before
 * that.
 */
#include "game/flight/body/CrashBreakup.h"

#include "engine/core/Runtime.h"

namespace Vostrelin::CrashBreakup {
namespace {

struct Switch final : Engine::System {
    bool enabled = false;
};

} // namespace

bool Enabled() {
    return Engine::GetSystem<Switch>().enabled;
}

void Set(bool enabled) {
    Engine::GetSystem<Switch>().enabled = enabled;
}

} // namespace Vostrelin::CrashBreakup
