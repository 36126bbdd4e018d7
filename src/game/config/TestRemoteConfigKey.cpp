#include "game/config/TestRemoteConfigKey.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "game/config/FallbackRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"

namespace Vostrelin {

// With constinit these are set up at compile time, so initialisers of other statics can use them
// in whatever order they run.
constinit const TestRemoteConfigKey TestRemoteConfigKey::FlightPresets{
    RemoteConfigKeys::FlightPresets, RemoteConfigKeys::FlightPresetsTest, "cheat_flight_presets_test_key"};
constinit const TestRemoteConfigKey TestRemoteConfigKey::Economy{
    RemoteConfigKeys::Economy, RemoteConfigKeys::EconomyTest, "cheat_economy_test_key"};

bool TestRemoteConfigKey::UseTest() const {
    // The runtime is tested first, so without one the preferences are not touched and ActiveKey
    // gives the main key.
    return Engine::Runtime::TryCurrent() && Engine::Preferences::GetInt(PrefsKey) == 1;
}

bool TestRemoteConfigKey::TestKeyExists() const {
    // Empty text and "{}" both count as missing, so an empty test document leaves the main key
    // active even with the switch on.
    return !IsMissing(FallbackRemoteConfigProvider::GetJson(TestKey));
}

void TestRemoteConfigKey::SetUseTest(bool on) const {
    Engine::Preferences::SetInt(PrefsKey, on ? 1 : 0);
}

} // namespace Vostrelin
