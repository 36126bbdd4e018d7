#include "server/SupportLogApi.h"

#include "engine/core/Crypto.h"
#include "engine/platform/Files.h"

#include <fmt/format.h>
#include <httplib.h>

namespace Server {
namespace {

using namespace Engine;

constexpr TimeSpan GrantLifetime = TimeSpan::FromMinutes(10);
constexpr size_t MaxOpenGrants = 1000;
constexpr size_t MaxNamePart = 40;
constexpr uintmax_t MaxFolderBytes = 1024 * 1024 * 1024;

std::string NamePart(std::string text) {
    std::erase_if(text, [](unsigned char c) { return !std::isalnum(c) && c != '-'; });
    return text.substr(0, MaxNamePart);
}

} // namespace

SupportLogApi::SupportLogApi(httplib::Server& http, std::filesystem::path folder, std::function<DateTime()> clock)
    : _folder(std::move(folder)), _clock(std::move(clock)) {
    http.Post("/get-upload-url", [this](const auto& request, auto& response) { GrantUpload(request, response); });
    http.Put("/support-logs/([0-9a-f]+)", [this](const auto& request, auto& response) { Upload(request, response); });
}

void SupportLogApi::GrantUpload(const httplib::Request& request, httplib::Response& response) {
    auto body = nlohmann::json::parse(request.body, nullptr, /*allow_exceptions*/ false);
    if (!body.is_object() || !body["fileName"].is_string() || !body["userId"].is_string())
        return ReplyError(response, Status::BadRequest, "fileName and userId are required");

    Grant grant{.token = Crypto::ToHex(Crypto::RandomBytes(16)),
                .fileName = fmt::format("{}_{}_{}.txt", NamePart(body["userId"]), NamePart(body["fileName"]),
                                        Crypto::ToHex(Crypto::RandomBytes(4))),
                .expires = _clock() + GrantLifetime};
    // Behind a proxy that ends TLS, the client must come back the way it came.
    const char* scheme = request.get_header_value("X-Forwarded-Proto") == "https" ? "https" : "http";
    ReplyJson(response, {{"uploadUrl", fmt::format("{}://{}/support-logs/{}", scheme, request.get_header_value("Host"),
                                                   grant.token)}});

    const std::lock_guard lock(_mutex);
    _grants.push_back(std::move(grant));
    if (_grants.size() > MaxOpenGrants) _grants.pop_front();
}

void SupportLogApi::Upload(const httplib::Request& request, httplib::Response& response) {
    if (request.body.size() > MaxLogBytes) return ReplyError(response, Status::TooLarge, "The log is too large");

    const std::lock_guard lock(_mutex);
    const auto grant = std::ranges::find(_grants, request.matches[1].str(), &Grant::token);
    if (grant == _grants.end() || grant->expires < _clock())
        return ReplyError(response, Status::NotFound, "The upload address is unknown, used or expired");
    if (StoredBytes() + request.body.size() > MaxFolderBytes)
        return ReplyError(response, Status::StorageFull, "There is no room for more logs");

    Files::Write(_folder / grant->fileName, request.body);
    _grants.erase(grant);
}

uintmax_t SupportLogApi::StoredBytes() const {
    uintmax_t bytes = 0;
    std::error_code noFolderYet;
    for (const auto& entry : std::filesystem::directory_iterator(_folder, noFolderYet))
        if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
}

} // namespace Server
