#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"
#include "game/device/logs/SessionLog.h"

namespace Vostrelin {

class PlayFabSession;
class UserService;
struct SessionLogsConfig;

/// Sends the session's log to support, under a header that says whose it is.
class LogUploader {
public:
    LogUploader(SessionLog& log, UserService& userService, PlayFabSession& session);

    void Apply(const SessionLogsConfig& config);
    std::string BuildPayloadBytes() const;
    /// Gives the log's id, or fails.
    Task<std::string> UploadAsync(std::string report, CancellationToken ct) const;
    std::string UserIdOr(std::string_view fallback) const;
    /// The "uploadUrl" of the presign reply, its escapes decoded; empty when the reply has none.
    static std::string ParseUploadUrl(const std::string& text);

private:
    Task<std::string> GetPresignedUrlAsync(std::string fileName, CancellationToken ct) const;

    SessionLog& _log;
    UserService& _userService;
    PlayFabSession& _session;
    DateTime _sessionStart = DateTime::UtcNow();
    size_t _maxPayloadBytes = 5 * SessionLog::Mebibyte;
    std::string _endpoint;
};

} // namespace Vostrelin
