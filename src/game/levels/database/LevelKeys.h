#pragma once

#include "engine/json/Fields.h"

namespace Vostrelin {

/// One key that was ever handed out.
struct LevelKeyRecord {
    int key = 0;
    std::string level;
    /// Where the key was last seen.
    int position = 0;
    bool active = false;
    std::string name;

    bool operator==(const LevelKeyRecord&) const = default;
    void Describe(Engine::Fields& f);
};

/// Gives each place in the list of cities a key that never comes to mean another level.
namespace LevelKeys {

constexpr int MaxKey = 599;

struct Entry {
    /// -1 for none.
    int Key = -1;
    std::string Level;
    std::string Name;
};

struct Result {
    std::vector<int> Keys;
    /// Sorted by key.
    std::vector<LevelKeyRecord> Registry;
    std::optional<std::string> Error;

    bool Ok() const { return !Error; }
};

/// A moved level keeps its key, a removed one gets it back on its return, and a copy gets a new one.
Result Sync(const std::vector<Entry>& entries, const std::vector<LevelKeyRecord>& registry);
/// Whether that sync succeeded and changed nothing.
bool SameAs(const std::vector<int>& keys, const std::vector<LevelKeyRecord>& registry, const Result& result);

} // namespace LevelKeys
} // namespace Vostrelin
