/*
 * Matches the slots of a level list with the lasting keys of a registry, so that a level keeps its
 * key when it moves. KeySync first lets slots claim the keys they carry, then gives lost or
 * dormant keys back by level, and then hands out new ones. Each of these steps fills only slots
 * that the earlier ones left without a key, so their order matters. The registry's activity,
 * places and names are rewritten last, since the steps before compare against the old ones.
 * Anything that cannot be decided throws an Ambiguity, which Sync turns into a message.
 */
#include "game/levels/database/LevelKeys.h"

#include "engine/core/OrderedMap.h"
#include "game/common/Collections.h"

#include <fmt/ranges.h>

#include <map>

namespace Vostrelin {

void LevelKeyRecord::Describe(Engine::Fields& f) {
    f("key", key);
    f("level", level);
    f("position", position);
    f("active", active);
    f("name", name);
}

namespace LevelKeys {
namespace {

// Below the range that CheckRegistry accepts, so it never equals a real key.
constexpr int NoKey = -1;
constexpr std::string_view MoveMenu = "Vostrelin/Levels/Move Level";

struct Ambiguity {
    std::string message;
};

template <class... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) {
    throw Ambiguity{fmt::format(format, std::forward<Args>(args)...)};
}

/// Sorts the nearest to the front. False when two are equally near.
template <class Distance>
bool SortByNearness(std::vector<int>& values, Distance distance) {
    // Only the first two need comparing, because a tie for the nearest ends up there. Distances of
    // 1, 3, 3 are fine; 2, 2, 5 are not.
    std::ranges::stable_sort(values, {}, distance);
    return values.size() < 2 || distance(values[0]) != distance(values[1]);
}

class KeySync {
public:
    // The registry is copied, so a run that fails halfway leaves the caller's records untouched.
    KeySync(const std::vector<Entry>& entries, const std::vector<LevelKeyRecord>& registry)
        : _entries(entries), _registry(registry), _keys(entries.size(), NoKey) {}

    Result Run() {
        CheckRegistry();
        ResolveClaims();
        // The groups are gathered once, before the loop. Dormant keys are tried only when the
        // level has no live key to get back.
        for (const auto& [level, positions] : UnkeyedByLevel())
            if (!Reunite(level, positions)) Revive(level, positions);
        HandOutNewKeys();
        MarkActive();
        std::ranges::sort(_registry, {}, &LevelKeyRecord::key);
        return {_keys, _registry, std::nullopt};
    }

private:
    int Count() const { return static_cast<int>(_entries.size()); }

    // The pointer holds until a record is added or the registry is sorted.
    LevelKeyRecord* Find(int key) {
        const auto found = std::ranges::find(_registry, key, &LevelKeyRecord::key);
        return found == _registry.end() ? nullptr : &*found;
    }

    void CheckRegistry() {
        for (const LevelKeyRecord& record : _registry) {
            if (record.key < 0 || record.key > MaxKey)
                Fail("The level key registry holds key {}, outside 0..{}.", record.key, MaxKey);
            // Find gives the first record with the key, so a second one finds a record other than
            // itself.
            if (Find(record.key) != &record) Fail("The level key registry holds key {} twice.", record.key);
        }
    }

    /// Of the slots that carry one key, the nearest to its old place is the original and the others are copies.
    void ResolveClaims() {
        // A slot whose key is unknown, or belongs to another level, claims nothing and is treated
        // as having none.
        std::map<int, std::vector<int>> claims;
        for (int position = 0; position < Count(); ++position) {
            const LevelKeyRecord* record = Find(_entries[position].Key);
            if (record && record->level == _entries[position].Level) claims[record->key].push_back(position);
        }
        for (auto& [key, claimants] : claims) {
            // If the key was last at 4 and slots 5 and 9 carry it, slot 5 keeps it and slot 9 goes
            // on to the later steps. Slots 3 and 5 would be a tie, which fails.
            const int lastSeen = Find(key)->position;
            if (!SortByNearness(claimants, [&](int position) { return std::abs(position - lastSeen); }))
                Fail("Positions {} ({}) carry the same key {} and stand equally far from where it was: cannot tell the "
                     "original from the copy. Undo the copy, or move levels with {}.",
                     fmt::join(claimants, ", "), _entries[claimants[0]].Name, key, MoveMenu);
            _keys[claimants[0]] = key;
        }
    }

    Engine::OrderedMap<std::string, std::vector<int>> UnkeyedByLevel() const {
        Engine::OrderedMap<std::string, std::vector<int>> groups;
        for (int position = 0; position < Count(); ++position)
            if (_keys[position] == NoKey) groups[_entries[position].Level].push_back(position);
        return groups;
    }

    // Active still means active at the last sync here, as MarkActive has not run yet. Keys already
    // given out in this run are left out.
    std::vector<int> FreeKeysOf(const std::string& level, bool active) const {
        std::vector<int> keys;
        for (const LevelKeyRecord& record : _registry)
            if (record.level == level && record.active == active && !Contains(_keys, record.key))
                keys.push_back(record.key);
        return keys;
    }

    /// A slot that lost its key in this edit gets it back. False when the level has no such key.
    bool Reunite(const std::string& level, const std::vector<int>& positions) {
        const std::vector<int> live = FreeKeysOf(level, true);
        if (live.empty()) return false;
        // Only one slot facing one key leaves no doubt about which belongs to which.
        if (live.size() > 1 || positions.size() > 1)
            Fail("{} slot(s) of {} (positions {}) and {} of its key(s) ({}) lost each other in one edit: the copies "
                 "look the same, so their saves and leaderboards cannot be told apart. Undo the edit and move these "
                 "levels with {}.",
                 positions.size(), _entries[positions[0]].Name, fmt::join(positions, ", "), live.size(),
                 fmt::join(live, ", "), MoveMenu);
        _keys[positions[0]] = live[0];
        return true;
    }

    /// A level that was removed and has come back gets the nearest of its earlier keys.
    void Revive(const std::string& level, const std::vector<int>& positions) {
        std::vector<int> dormant = FreeKeysOf(level, false);
        // A level with no earlier keys is left for HandOutNewKeys.
        if (dormant.empty()) return;
        const int position = positions[0];
        const std::string& name = _entries[position].Name;
        if (positions.size() > 1)
            Fail("{} slots of {} (positions {}) came back and {} of its earlier key(s) ({}) wait for them: cannot tell "
                 "which slot gets which save and leaderboard. Add these slots one at a time.",
                 positions.size(), name, fmt::join(positions, ", "), dormant.size(), fmt::join(dormant, ", "));
        // A dormant record still holds the last position where its level stood.
        if (!SortByNearness(dormant, [&](int key) { return std::abs(Find(key)->position - position); }))
            Fail("{} came back at position {} equally far from its earlier keys {} and {}: cannot tell which save and "
                 "leaderboard it gets. Put it nearer the place it stood.",
                 name, position, dormant[0], dormant[1]);
        _keys[position] = dormant[0];
    }

    void HandOutNewKeys() {
        // Counts on from the highest key, dormant ones included, and fills no gaps: after 0, 1 and
        // 5 comes 6. A removed level's save and leaderboard thus never pass to another level.
        int next = _registry.empty() ? 0 : std::ranges::max(_registry, {}, &LevelKeyRecord::key).key + 1;
        for (int position = 0; position < Count(); ++position) {
            if (_keys[position] != NoKey) continue;
            if (next > MaxKey)
                Fail("No level keys left (0..{} are used): the level leaderboards need more boards before a new slot "
                     "can be added (Server/SpeedRanksFunction: LEVEL_COUNT and setup-levels).",
                     MaxKey);
            _keys[position] = next++;
            // MarkActive fills in the position, the activity and the name.
            _registry.push_back({.key = _keys[position], .level = _entries[position].Level, .name = ""});
        }
    }

    // Records without a slot are not deleted: they turn inactive but keep their position and name,
    // which Revive needs if the level comes back.
    void MarkActive() {
        for (LevelKeyRecord& record : _registry)
            record.active = false;
        for (int position = 0; position < Count(); ++position) {
            // Every slot has a key from the registry by now, so the record is there.
            LevelKeyRecord& record = *Find(_keys[position]);
            record.active = true;
            record.position = position;
            // A slot without a name does not wipe the one last known.
            if (!_entries[position].Name.empty()) record.name = _entries[position].Name;
        }
    }

    const std::vector<Entry>& _entries;
    std::vector<LevelKeyRecord> _registry;
    std::vector<int> _keys;
};

} // namespace

Result Sync(const std::vector<Entry>& entries, const std::vector<LevelKeyRecord>& registry) {
    try {
        return KeySync(entries, registry).Run();
    } catch (const Ambiguity& ambiguity) {
        // A failure hands back no keys and no records, only the message, so there is no
        // half-finished result to store.
        return {{}, {}, ambiguity.message};
    }
}

// The order of the records counts too. Run sorts them by key, so the same records in another order
// are reported as different.
bool SameAs(const std::vector<int>& keys, const std::vector<LevelKeyRecord>& registry, const Result& result) {
    return result.Ok() && keys == result.Keys && registry == result.Registry;
}

} // namespace LevelKeys
} // namespace Vostrelin
