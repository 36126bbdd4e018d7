#pragma once

#include "game/backend/cloud/CloudSaveConfig.h"

namespace Vostrelin {

/// The digest by which two texts of a record are compared; nothing for a text that is absent.
using CloudSaveHash = std::optional<std::string>;

enum class CloudSaveDecision { Nothing, InSync, PushLocal, TakeServer };

/// Which side of a record wins.
namespace CloudSaveReconciler {

CloudSaveHash HashOf(const std::optional<std::string>& text);
/// A server whose data version is older than one that this device has seen (a backend restored from a backup) never
/// replaces a local record: the local one is pushed.
CloudSaveDecision Decide(CloudSaveMode mode, const CloudSaveHash& local, const CloudSaveHash& server,
                         const CloudSaveHash& lastSyncedHash, bool serverIsOlder = false);
/// Versions below 0 are unknown, and never older.
bool IsOlder(int64_t serverVersion, int64_t seenVersion);
/// The device's record has changed since the last sync; an absent one never has.
bool IsDirty(const CloudSaveHash& local, const CloudSaveHash& lastSyncedHash);
/// The server has changed since the last sync, and the device has not.
bool IsMirrorMismatch(const CloudSaveHash& local, const CloudSaveHash& server, const CloudSaveHash& lastSyncedHash);

} // namespace CloudSaveReconciler
} // namespace Vostrelin
