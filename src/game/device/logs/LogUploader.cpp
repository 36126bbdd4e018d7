/*
 * Writes a text report from the session log and sends it in two steps: a POST asks a server for an
 * upload address, then a PUT sends the report there. The file name, made from the time, is also
 * the id that the caller gets once the PUT has succeeded. Failed requests throw, which leaves the
 * message to the caller. Remote config can change the size limits and the address asked, and can
 * shut the log down.
 */
#include "game/device/logs/LogUploader.h"

#include "engine/core/Crypto.h"
#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/platform/Application.h"
#include "game/backend/JsonMembers.h"
#include "game/backend/PlayFabSession.h"
#include "game/config/SessionLogsConfig.h"
#include "game/device/user/UserService.h"

#include <sys/utsname.h>

namespace Vostrelin {
namespace {

// Applies to each of the two requests on its own, not to the upload as a whole.
constexpr double UploadTimeoutSeconds = 30;

} // namespace

// The first endpoint lies on the game's own server, so an upload logs in first unless config names
// an address elsewhere.
LogUploader::LogUploader(SessionLog& log, UserService& userService, PlayFabSession& session)
    : _log(log), _userService(userService), _session(session), _endpoint(Network::ServerUrl() + "/get-upload-url") {}

void LogUploader::Apply(const SessionLogsConfig& config) {
    // Zero, negative or empty settings keep the values in force.
    if (config.MaxPayloadSizeMb > 0) _maxPayloadBytes = config.MaxPayloadSizeMb * SessionLog::Mebibyte;
    if (config.MaxLogFileSizeMb > 0) _log.SetMaxBytes(config.MaxLogFileSizeMb * SessionLog::Mebibyte);
    if (!config.UploadRequestUrl.empty()) _endpoint = config.UploadRequestUrl;
    if (!config.SessionLogsCanvasEnabled) _log.Dispose();
}

std::string LogUploader::ParseUploadUrl(const std::string& text) {
    const Json json = JsonMembers::TryParse(text);
    // A reply without a readable member gives empty text, which GetPresignedUrlAsync turns into an
    // error.
    return JsonMembers::Text(json, "uploadUrl").value_or("");
}

// The fallback depends on the use: "unavailable" in the report and on the clipboard, "unknown" in
// the request.
std::string LogUploader::UserIdOr(std::string_view fallback) const {
    const std::string id = _userService.UserId();
    return id.empty() ? std::string(fallback) : id;
}

std::string LogUploader::BuildPayloadBytes() const {
    constexpr std::string_view Instant = "yyyy-MM-dd HH:mm:ss";
    // Zeroed first, so that its fields read as empty strings if uname fails.
    utsname system{};
    uname(&system);
    // A digest tells devices apart without giving their names away.
    const std::string deviceId = Crypto::ToHex(Crypto::Md5(system.nodename));
    const std::string header =
        fmt::format("=== LOG UPLOAD REPORT ===\nTimestamp: {} UTC\nSession Start: {} UTC\nUserId: {}\n"
                    "Build Version: {}\nBuild Number: {}\nDevice: {}\nOS: {} {}\nDeviceId: {}\n"
                    "=========================\n\n",
                    DateTime::UtcNow().ToString(Instant), _sessionStart.ToString(Instant), UserIdOr("unavailable"),
                    Application::Version(), Application::Version(), Application::DeviceModel(), system.sysname,
                    system.release, deviceId);
    // The header counts towards the limit: of 1,000,000 bytes, a header of 400 leaves 999,600 for
    // the log.
    return header + _log.ReadNewestFirst(_maxPayloadBytes - header.size());
}

Task<std::string> LogUploader::UploadAsync(std::string report, CancellationToken ct) const {
    const std::string logId = DateTime::UtcNow().ToString("yyyyMMddHHmmss");
    HttpRequest put;
    put.method = "PUT";
    put.url = co_await GetPresignedUrlAsync(logId, ct);
    put.headers["Content-Type"] = "text/plain; charset=utf-8";
    put.body = std::move(report);
    put.timeoutSeconds = UploadTimeoutSeconds;
    const HttpResponse response = co_await Http::Send(std::move(put), ct);
    if (!response.Succeeded())
        throw std::runtime_error(fmt::format("S3 PUT failed: {} {}", response.status, response.error));
    co_return logId;
}

Task<std::string> LogUploader::GetPresignedUrlAsync(std::string fileName, CancellationToken ct) const {
    // Each value is written as a JSON string, so that no character of an id can break the request.
    const auto text = [](const std::string& value) { return DumpJson(Json(value)); };
    // The lambda adds the quotes, so the format has none around these values: a"b becomes "a\"b".
    // Doubled braces come out as single ones.
    const std::string body = fmt::format(R"({{"fileName":{},"userId":{},"env":"prod", "appVersion":{}}})",
                                         text(fileName), text(UserIdOr("unknown")), text(Application::Version()));
    HttpRequest request{.method = "POST",
                        .url = _endpoint,
                        .headers = {{"Content-Type", "application/json"}},
                        .body = body,
                        .timeoutSeconds = UploadTimeoutSeconds};
    // The game's own server hands out uploads to its players only; a configured address elsewhere hears no ticket.
    if (_endpoint.starts_with(Network::ServerUrl() + "/")) {
        // The slash in the prefix keeps out an address that merely begins with the same text. The
        // ticket is read only once the login has succeeded.
        const BackendCallResult login = co_await _session.PrewarmLoginAsync(ct);
        if (!login.IsOk()) throw std::runtime_error(fmt::format("Failed to log in for an upload URL: {}", login.Error));
        request.headers["X-Authorization"] = _session.SessionTicket();
    }
    const HttpResponse response = co_await Http::Send(std::move(request), ct);
    if (!response.Succeeded())
        throw std::runtime_error(fmt::format("Failed to get upload URL: {} {}", response.status, response.error));
    const std::string url = ParseUploadUrl(response.body);
    // A successful status does not prove that the reply held an address.
    if (url.empty()) throw std::runtime_error("Empty uploadUrl in response");
    co_return url;
}

} // namespace Vostrelin
