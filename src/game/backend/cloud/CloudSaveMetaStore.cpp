/*
 * Keeps the device's memory of the last sync: hashes in place of whole records, the server's data
 * version and the level pair of the progress record. The marking methods change memory only, and
 * one of the saving methods must follow to write them to the preferences.
 */
#include "game/backend/cloud/CloudSaveMetaStore.h"

#include "engine/platform/Preferences.h"
#include "game/backend/cloud/CloudSaveKeys.h"
#include "game/common/Collections.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SimpleJsonPrefsProperty.h"

namespace Vostrelin {

void CloudSaveMeta::Describe(Fields& f) {
    f("SyncedHashes", SyncedHashes);
    f("DataVersion", DataVersion);
    f("SentHashes", SentHashes);
    f("SyncedLevel", SyncedLevel);
}

CloudSaveMetaStore::CloudSaveMetaStore() : _meta(LoadJsonPrefs(std::string(PrefsKey), CloudSaveMeta{})) {}

CloudSaveHash CloudSaveMetaStore::HashOf(const std::string& key) const {
    const std::string* hash = _meta.SyncedHashes.Find(key);
    return hash ? CloudSaveHash(*hash) : std::nullopt;
}

bool CloudSaveMetaStore::WasSent(const std::string& key, const CloudSaveHash& hash) const {
    const auto* sent = _meta.SentHashes.Find(key);
    return hash && sent && Contains(*sent, *hash);
}

void CloudSaveMetaStore::MarkSynced(const std::string& key, const std::string& text) {
    _meta.SyncedHashes[key] = CloudSaveReconciler::HashOf(text).value();
    // The two sides agree again, so earlier unconfirmed sends no longer matter.
    _meta.SentHashes.erase(key);
    // NormalizeLevel later measures a server edit against this pair.
    if (key == CloudSaveKeys::Progress)
        _meta.SyncedLevel = LevelPair::Of(FromJsonText<RazUvorOziz>(text, JsonForm::FieldBased));
}

void CloudSaveMetaStore::MarkSent(const std::string& key, const std::string& text) {
    constexpr size_t SentHashesKept = 3;
    const CloudSaveHash hash = CloudSaveReconciler::HashOf(text);
    // A value sent again keeps its place and takes no second slot.
    if (WasSent(key, hash)) return;
    std::vector<std::string>& sent = _meta.SentHashes[key];
    sent.push_back(hash.value());
    // Only the newest three stay: after h1, h2 and h3, sending h4 leaves h2, h3 and h4.
    if (sent.size() > SentHashesKept) sent.erase(sent.begin());
}

void CloudSaveMetaStore::Save(int64_t dataVersion) {
    if (dataVersion >= 0) _meta.DataVersion = dataVersion;
    Preferences::SetString(PrefsKey, ToJsonText(_meta));
}

void CloudSaveMetaStore::SaveWithUnknownVersion() {
    _meta.DataVersion = -1;
    // The default argument leaves the -1 just set in place.
    Save();
}

} // namespace Vostrelin
