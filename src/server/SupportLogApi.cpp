/*
 * Grants upload addresses and stores the logs sent to them. A grant ties a random token to a file
 * name fixed at that moment; the upload looks the token up, reads the body within its limit, and
 * ends the token only once the folder has room. The running total of stored bytes is checked and
 * raised under one lock.
 */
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
constexpr size_t MaxNamePart = 40;

// Erases first and cuts afterwards: "../a b.txt" becomes "abtxt". A text with nothing to keep
// gives an empty part.
std::string NamePart(std::string text) {
    std::erase_if(text, [](unsigned char c) { return !std::isalnum(c) && c != '-'; });
    return text.substr(0, MaxNamePart);
}

} // namespace

// `_storedBytes` is counted from `_folder`, so the folder must stay declared before it.
SupportLogApi::SupportLogApi(httplib::Server& http, std::filesystem::path folder, std::string publicUrl,
                             std::function<DateTime()> clock, Players players)
    : _folder(std::move(folder)), _publicUrl(std::move(publicUrl)), _clock(std::move(clock)),
      _players(std::move(players)), _storedBytes(ScanStoredBytes()) {
    http.Post("/get-upload-url",
              [this](const httplib::Request& request, httplib::Response& response) { GrantUpload(request, response); });
    http.Put("/support-logs/([0-9a-f]+)",
             [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read) {
                 Upload(request, response, read);
             });
}

void SupportLogApi::GrantUpload(const httplib::Request& request, httplib::Response& response) {
    std::string player;
    try {
        player = _players.checkTicket(request.get_header_value("X-Authorization"));
    } catch (const ApiError& refused) {
        // The refusal's number goes out as it is, even one that `Status` does not name, such as
        // 401.
        return ReplyJson(response, {{"error", refused.what()}}, static_cast<Status>(refused.status));
    }
    Json body;
    try {
        // A text that is no JSON leaves `body` null, which the object test below answers with 400.
        body = ParseJson(request.body);
    } catch (const JsonError&) {
    }
    if (!body.is_object() || !body["fileName"].is_string() || !body["userId"].is_string())
        return ReplyError(response, Status::BadRequest, "fileName and userId are required");

    const std::string token = Crypto::ToHex(Crypto::RandomBytes(16));
    // The random ending keeps apart two logs of the same user and file name.
    _players.keep(token,
                  fmt::format("{}_{}_{}.txt", NamePart(body["userId"]), NamePart(body["fileName"]),
                              Crypto::ToHex(Crypto::RandomBytes(4))),
                  _clock() + GrantLifetime, player);
    // The address is the server's own, never one that the request names.
    ReplyJson(response, {{"uploadUrl", fmt::format("{}/support-logs/{}", _publicUrl, token)}});
}

void SupportLogApi::Upload(const httplib::Request& request, httplib::Response& response,
                           const httplib::ContentReader& read) {
    // The address is checked, and the declared length, before a byte of the log is read.
    const std::string token = request.matches[1].str();
    // Only looks: a log refused for its size or for want of room leaves the address good for
    // another try.
    if (!_players.find(token, false))
        return ReplyError(response, Status::NotFound, "The upload address is unknown, used or expired");
    // A missing length reads as 0 and passes, so the count kept while reading is what holds the
    // limit.
    if (std::strtoull(request.get_header_value("Content-Length").c_str(), nullptr, 10) > MaxLogBytes)
        return ReplyError(response, Status::TooLarge, "The log is too large");
    std::string body;
    // Returning false stops the reading, at the first piece that goes over the limit.
    read([&](const char* data, size_t size) {
        body.append(data, size);
        return body.size() <= MaxLogBytes;
    });
    if (body.size() > MaxLogBytes) return ReplyError(response, Status::TooLarge, "The log is too large");

    // Held from the room check to the new total, so that two uploads cannot both count on the same
    // last room.
    const std::lock_guard lock(_mutex);
    if (_storedBytes + BytesOnDisk(body.size()) > MaxFolderBytes)
        return ReplyError(response, Status::StorageFull, "There is no room for more logs");
    // Takes the token. Of two uploads to one address that both passed the first look, the second
    // ends here.
    const std::optional<std::string> fileName = _players.find(token, true);
    if (!fileName) return ReplyError(response, Status::NotFound, "The upload address is unknown, used or expired");
    Files::Write(_folder / *fileName, body);
    _storedBytes += BytesOnDisk(body.size());
}

// Rounds up to whole blocks: 0 and 4096 bytes both count as 4096, and 4097 as 8192.
uintmax_t SupportLogApi::BytesOnDisk(uintmax_t size) {
    return std::max<uintmax_t>(1, (size + BlockBytes - 1) / BlockBytes) * BlockBytes;
}

uintmax_t SupportLogApi::ScanStoredBytes() const {
    uintmax_t bytes = 0;
    // With the error code, a missing folder is an empty listing and counts as 0.
    std::error_code noFolderYet;
    for (const auto& entry : std::filesystem::directory_iterator(_folder, noFolderYet))
        if (entry.is_regular_file()) bytes += BytesOnDisk(entry.file_size());
    return bytes;
}

} // namespace Server
