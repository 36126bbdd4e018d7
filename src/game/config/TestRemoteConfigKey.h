#pragma once

#include <string_view>

namespace Vostrelin {

/// A remote-config key with a twin for trying out new numbers. The game always reads the main key.
struct TestRemoteConfigKey {
    std::string_view MainKey;
    std::string_view TestKey;
    std::string_view PrefsKey;

    static const TestRemoteConfigKey FlightPresets;
    static const TestRemoteConfigKey Economy;

    std::string_view ActiveKey() const { return MainKey; }

    static bool IsMissing(std::string_view json) { return json.empty() || json == "{}"; }
};

} // namespace Vostrelin
