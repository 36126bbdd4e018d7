#include "game/config/TestRemoteConfigKey.h"

#include "game/config/RemoteConfigKeys.h"

namespace Vostrelin {

constinit const TestRemoteConfigKey TestRemoteConfigKey::FlightPresets{
    RemoteConfigKeys::FlightPresets, RemoteConfigKeys::FlightPresetsTest, "cheat_flight_presets_test_key"};
constinit const TestRemoteConfigKey TestRemoteConfigKey::Economy{
    RemoteConfigKeys::Economy, RemoteConfigKeys::EconomyTest, "cheat_economy_test_key"};

} // namespace Vostrelin
