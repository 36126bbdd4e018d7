#pragma once

#include "game/backend/cloud/CloudSaveReconciler.h"
#include "game/levels/progress/LevelJump.h"

namespace Vostrelin {

struct CloudSaveMeta {
    /// By key, the value that was last known to be the same on both sides.
    OrderedMap<std::string, std::string> SyncedHashes;
    /// -1 while unknown.
    int64_t DataVersion = -1;
    /// By key, the last values that were sent but never confirmed, oldest first.
    OrderedMap<std::string, std::vector<std::string>> SentHashes;
    std::optional<LevelPair> SyncedLevel;

    void Describe(Fields& f);
};

/// What the device knows of the server's copy. Changes reach the disk at `Save`.
class CloudSaveMetaStore {
public:
    static constexpr std::string_view PrefsKey = "CloudSave";

    /// A member that cannot be read is dropped and the rest kept; a record unreadable as a whole is dropped. Either is
    /// logged.
    CloudSaveMetaStore();

    const CloudSaveMeta& Meta() const { return _meta; }
    CloudSaveHash HashOf(const std::string& key) const;
    bool WasSent(const std::string& key, const CloudSaveHash& hash) const;

    /// The text must be a valid record.
    void MarkSynced(const std::string& key, const std::string& text);
    void MarkSent(const std::string& key, const std::string& text);
    void Forget(const std::string& key) { _meta.SyncedHashes.erase(key); }
    /// Every record counts as changed since the last sync; what was sent, and the data version, stay.
    void ClearHashes() { _meta.SyncedHashes.clear(); }
    /// An unknown version leaves the stored one.
    void Save(int64_t dataVersion = -1);
    /// For a server whose copy is gone: its next answer is not compared with the version of the old one.
    void SaveWithUnknownVersion();

private:
    CloudSaveMeta _meta;
};

} // namespace Vostrelin
