#include "server/SupportLogApi.h"

#include "engine/core/Crypto.h"
#include "engine/platform/Files.h"
#include "server/players/ApiError.h"

#include <fmt/format.h>
#include <httplib.h>

namespace Server {
namespace {

using namespace Engine;

constexpr TimeSpan GrantLifetime = TimeSpan::FromMinutes(10);
constexpr size_t MaxOpenGrants = 1000;
constexpr size_t MaxNamePart = 40;

std::string NamePart(std::string text) {
    std::erase_if(text, [](unsigned char c) { return !std::isalnum(c) && c != '-'; });
    return text.substr(0, MaxNamePart);
}

} // namespace

SupportLogApi::SupportLogApi(httplib::Server& http, std::filesystem::path folder, std::string publicUrl,
                             std::function<DateTime()> clock, CheckTicket checkTicket)
    : _folder(std::move(folder)), _publicUrl(std::move(publicUrl)), _clock(std::move(clock)),
      _checkTicket(std::move(checkTicket)), _storedBytes(ScanStoredBytes()) {
    http.Post("/get-upload-url",
              [this](const httplib::Request& request, httplib::Response& response) { GrantUpload(request, response); });
    http.Put("/support-logs/([0-9a-f]+)",
             [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read) {
                 Upload(request, response, read);
             });
}

void SupportLogApi::GrantUpload(const httplib::Request& request, httplib::Response& response) {
    try {
        _checkTicket(request.get_header_value("X-Authorization"));
    } catch (const ApiError& refused) {
        return ReplyJson(response, {{"error", refused.what()}}, static_cast<Status>(refused.status));
    }
    Json body;
    try {
        body = ParseJson(request.body);
    } catch (const JsonError&) {
    }
    if (!body.is_object() || !body["fileName"].is_string() || !body["userId"].is_string())
        return ReplyError(response, Status::BadRequest, "fileName and userId are required");

    Grant grant{.token = Crypto::ToHex(Crypto::RandomBytes(16)),
                .fileName = fmt::format("{}_{}_{}.txt", NamePart(body["userId"]), NamePart(body["fileName"]),
                                        Crypto::ToHex(Crypto::RandomBytes(4))),
                .expires = _clock() + GrantLifetime};
    // The address is the server's own, never one that the request names.
    ReplyJson(response, {{"uploadUrl", fmt::format("{}/support-logs/{}", _publicUrl, grant.token)}});

    const std::lock_guard lock(_mutex);
    _grants.push_back(std::move(grant));
    if (_grants.size() > MaxOpenGrants) _grants.pop_front();
}

void SupportLogApi::Upload(const httplib::Request& request, httplib::Response& response,
                           const httplib::ContentReader& read) {
    // The address is checked, and the declared length, before a byte of the log is read.
    const std::string token = request.matches[1].str();
    const auto known = [&] {
        const auto grant = std::ranges::find(_grants, token, &Grant::token);
        return grant != _grants.end() && grant->expires >= _clock() ? grant : _grants.end();
    };
    {
        const std::lock_guard lock(_mutex);
        if (known() == _grants.end())
            return ReplyError(response, Status::NotFound, "The upload address is unknown, used or expired");
    }
    if (std::strtoull(request.get_header_value("Content-Length").c_str(), nullptr, 10) > MaxLogBytes)
        return ReplyError(response, Status::TooLarge, "The log is too large");
    std::string body;
    read([&](const char* data, size_t size) {
        body.append(data, size);
        return body.size() <= MaxLogBytes;
    });
    if (body.size() > MaxLogBytes) return ReplyError(response, Status::TooLarge, "The log is too large");

    const std::lock_guard lock(_mutex);
    const auto grant = known();
    if (grant == _grants.end())
        return ReplyError(response, Status::NotFound, "The upload address is unknown, used or expired");
    if (_storedBytes + BytesOnDisk(body.size()) > MaxFolderBytes)
        return ReplyError(response, Status::StorageFull, "There is no room for more logs");

    Files::Write(_folder / grant->fileName, body);
    _storedBytes += BytesOnDisk(body.size());
    _grants.erase(grant);
}

uintmax_t SupportLogApi::BytesOnDisk(uintmax_t size) {
    return std::max<uintmax_t>(1, (size + BlockBytes - 1) / BlockBytes) * BlockBytes;
}

uintmax_t SupportLogApi::ScanStoredBytes() const {
    uintmax_t bytes = 0;
    std::error_code noFolderYet;
    for (const auto& entry : std::filesystem::directory_iterator(_folder, noFolderYet))
        if (entry.is_regular_file()) bytes += BytesOnDisk(entry.file_size());
    return bytes;
}

} // namespace Server
