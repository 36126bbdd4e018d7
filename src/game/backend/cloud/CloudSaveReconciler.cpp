/*
 * Pure comparisons of three hashes: the device's, the server's and the one last seen equal on both
 * sides. They keep no state, so the caller must supply an up-to-date last hash.
 */
#include "game/backend/cloud/CloudSaveReconciler.h"

#include "engine/core/Crypto.h"

namespace Vostrelin::CloudSaveReconciler {

CloudSaveHash HashOf(const std::optional<std::string>& text) {
    return text ? CloudSaveHash(Crypto::ToHex(Crypto::Md5(*text))) : std::nullopt;
}

CloudSaveDecision Decide(CloudSaveMode mode, const CloudSaveHash& local, const CloudSaveHash& server,
                         const CloudSaveHash& lastSyncedHash, bool serverIsOlder) {
    // Two absent records also compare equal, but leave nothing to mark as synced.
    if (local == server) return local ? CloudSaveDecision::InSync : CloudSaveDecision::Nothing;
    // With last A, local A and server B the server is taken, and so it is when both sides changed.
    // With last A, local B and server A the local record is pushed. A missing local record is
    // filled even from an older server.
    if (mode == CloudSaveMode::PlayFab && server && (!local || (server != lastSyncedHash && !serverIsOlder)))
        return CloudSaveDecision::TakeServer;
    return local ? CloudSaveDecision::PushLocal : CloudSaveDecision::Nothing;
}

bool IsOlder(int64_t serverVersion, int64_t seenVersion) {
    return serverVersion >= 0 && seenVersion >= 0 && serverVersion < seenVersion;
}

bool IsDirty(const CloudSaveHash& local, const CloudSaveHash& lastSyncedHash) {
    return local && local != lastSyncedHash;
}

bool IsMirrorMismatch(const CloudSaveHash& local, const CloudSaveHash& server, const CloudSaveHash& lastSyncedHash) {
    return local && server && local == lastSyncedHash && server != lastSyncedHash;
}

} // namespace Vostrelin::CloudSaveReconciler
