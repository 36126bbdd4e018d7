#pragma once

#include "engine/core/DateTime.h"
#include "server/Replies.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

namespace httplib {
class ContentReader;
}

namespace Server {

/// Takes players' logs in two steps: "POST /get-upload-url", from a logged-in player, hands out an address that is
/// good for one PUT. Every log counts against the folder's cap by the disk blocks that it takes, at least one.
/// A log is stored as "USER_LOGID_RANDOM.txt"; of what the client says, only letters, digits and hyphens reach the
/// name.
class SupportLogApi {
public:
    static constexpr size_t MaxLogBytes = 4 * 1024 * 1024;

    static constexpr uintmax_t MaxFolderBytes = 1024 * 1024 * 1024;
    static constexpr uintmax_t BlockBytes = 4096;

    /// So many addresses are good at once; a new one ends the oldest.
    static constexpr size_t MaxOpenGrants = 1000;
    /// So many of them are one player's: a player's new one ends that player's oldest, so that no player can end the
    /// addresses that others were handed.
    static constexpr size_t MaxOpenGrantsPerPlayer = 4;

    /// The players' store, which checks the tickets and keeps the addresses handed out, so that an address that one
    /// server handed out is good at every server of the store.
    struct Players {
        /// The player of a session ticket; throws an `ApiError` for one that may not ask for an upload.
        std::function<std::string(const std::string& ticket)> checkTicket;
        /// Keeps an address's token that `player` was handed with the name of its log, until `expires`.
        std::function<void(const std::string& token, const std::string& fileName, Engine::DateTime expires,
                           const std::string& player)>
            keep;
        /// The name of the log of a token that is good now, and, with `take`, ends the token; none for a token that is
        /// unknown, used or expired.
        std::function<std::optional<std::string>(const std::string& token, bool take)> find;
    };

    /// `publicUrl` is where players reach the server, without a closing slash: the upload addresses start with it.
    SupportLogApi(httplib::Server& http, std::filesystem::path folder, std::string publicUrl,
                  std::function<Engine::DateTime()> clock, Players players);

private:
    void GrantUpload(const httplib::Request& request, httplib::Response& response);
    void Upload(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read);
    static uintmax_t BytesOnDisk(uintmax_t size);
    uintmax_t ScanStoredBytes() const;

    std::filesystem::path _folder;
    std::string _publicUrl;
    std::function<Engine::DateTime()> _clock;
    Players _players;
    std::mutex _mutex; // guards the folder
    /// What the folder holds, counted once at the start and then as logs are written.
    uintmax_t _storedBytes = 0;
};

} // namespace Server
