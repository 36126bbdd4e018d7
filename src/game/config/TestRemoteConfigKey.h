#pragma once

#include <string_view>

namespace Vostrelin {

/// A remote-config key with a twin for trying out new numbers. The game reads the main key unless a developer has
/// switched the twin on and remote config holds a document under it; without one the main key stays in effect.
struct TestRemoteConfigKey {
    std::string_view MainKey;
    std::string_view TestKey;
    std::string_view PrefsKey;

    static const TestRemoteConfigKey FlightPresets;
    static const TestRemoteConfigKey Economy;

    /// Kept in the preferences until switched off.
    bool UseTest() const;
    void SetUseTest(bool on) const;
    /// Whether remote config holds a document under the test key.
    bool TestKeyExists() const;
    std::string_view ActiveKey() const { return UseTest() && TestKeyExists() ? TestKey : MainKey; }

    static bool IsMissing(std::string_view json) { return json.empty() || json == "{}"; }
};

} // namespace Vostrelin
