#pragma once

#include "game/race/protocol/MultiplayerMessages.h"

namespace Vostrelin {

/// The seats of a room in arrival order, which is the seat order everywhere. Nicknames are unique within it.
class RoomRoster {
public:
    const std::vector<RosterEntry>& Entries() const { return _entries; }
    int Count() const { return static_cast<int>(_entries.size()); }
    /// -1 for an empty id or one that is absent.
    int IndexOf(std::string_view id) const;
    bool Contains(std::string_view id) const { return IndexOf(id) >= 0; }
    void Clear() { _entries.clear(); }
    /// The first entry of each non-empty id, names as they are.
    void Reset(const std::vector<RosterEntry>& entries);
    /// Seats or updates the entry under a name that no other seat has; a seated entry keeps its ready flag.
    bool AddOrUpdate(RosterEntry entry);
    bool Remove(std::string_view id);
    bool SetReady(std::string_view id, bool ready);
    bool IsReady(std::string_view id) const;
    void ClearReady();
    std::optional<std::string> NicknameOf(std::string_view id) const;

private:
    std::vector<RosterEntry> _entries;
};

} // namespace Vostrelin
