/*
 * Keeps the seats in one vector and finds them by a linear search on the id. The methods that
 * change a single seat return whether anything changed, so a caller can tell a repeated message
 * from a real update. An empty id never gets a seat.
 */
#include "game/race/rooms/RoomRoster.h"

#include "game/rules/MultiplayerSettings.h"

namespace Vostrelin {

int RoomRoster::IndexOf(std::string_view id) const {
    if (id.empty()) return -1;
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].Id == id) return static_cast<int>(i);
    return -1;
}

// `entries` must not be this roster's own list, which is emptied before the copy. Ready flags are
// taken over as given.
void RoomRoster::Reset(const std::vector<RosterEntry>& entries) {
    _entries.clear();
    for (const RosterEntry& entry : entries)
        if (!entry.Id.empty() && !Contains(entry.Id)) _entries.push_back(entry);
}

bool RoomRoster::AddOrUpdate(RosterEntry entry) {
    if (entry.Id.empty()) return false;
    std::vector<std::string> taken;
    // The entry's own seat is left out, so an update does not clash with the name it already
    // holds.
    for (const RosterEntry& other : _entries)
        if (other.Id != entry.Id) taken.push_back(other.Nickname);
    entry.Nickname = MultiplayerSettings::UniqueNickname(entry.Nickname, taken);
    const int index = IndexOf(entry.Id);
    if (index < 0) {
        _entries.push_back(std::move(entry));
        return true;
    }
    RosterEntry& seated = _entries[static_cast<size_t>(index)];
    // Compares the name after it was made unique, as that is the one stored. Ready is neither
    // compared nor copied here; SetReady changes it for a seated entry, while a new seat takes the
    // flag it came with.
    if (seated.Nickname == entry.Nickname && seated.IconIndex == entry.IconIndex && seated.Trophies == entry.Trophies &&
        seated.Look == entry.Look)
        return false;
    seated.Nickname = std::move(entry.Nickname);
    seated.IconIndex = entry.IconIndex;
    seated.Trophies = entry.Trophies;
    seated.Look = std::move(entry.Look);
    return true;
}

bool RoomRoster::Remove(std::string_view id) {
    const int index = IndexOf(id);
    if (index < 0) return false;
    // Later seats move down by one, so an index obtained before this no longer fits them.
    _entries.erase(_entries.begin() + index);
    return true;
}

bool RoomRoster::SetReady(std::string_view id, bool ready) {
    const int index = IndexOf(id);
    // False both for an absent id and for a flag that already has this value.
    if (index < 0 || _entries[static_cast<size_t>(index)].Ready == ready) return false;
    _entries[static_cast<size_t>(index)].Ready = ready;
    return true;
}

bool RoomRoster::IsReady(std::string_view id) const {
    const int index = IndexOf(id);
    return index >= 0 && _entries[static_cast<size_t>(index)].Ready;
}

void RoomRoster::ClearReady() {
    for (RosterEntry& entry : _entries)
        entry.Ready = false;
}

std::optional<std::string> RoomRoster::NicknameOf(std::string_view id) const {
    const int index = IndexOf(id);
    if (index < 0) return std::nullopt;
    return _entries[static_cast<size_t>(index)].Nickname;
}

} // namespace Vostrelin
