#include "game/config/TestRemoteConfigKey.h"

#include "engine/platform/Preferences.h"
#include "game/config/FallbackRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"

namespace Vostrelin {

constinit const TestRemoteConfigKey TestRemoteConfigKey::FlightPresets{
    RemoteConfigKeys::FlightPresets, RemoteConfigKeys::FlightPresetsTest, "cheat_flight_presets_test_key"};
constinit const TestRemoteConfigKey TestRemoteConfigKey::Economy{
    RemoteConfigKeys::Economy, RemoteConfigKeys::EconomyTest, "cheat_economy_test_key"};

void TestRemoteConfigKey::SetUseTest(bool useTest) const {
    Engine::Preferences::SetInt(PrefsKey, useTest ? 1 : 0);
}

bool TestRemoteConfigKey::TestKeyExists() const {
    return !IsMissing(FallbackRemoteConfigProvider::GetJson(TestKey));
}

} // namespace Vostrelin
