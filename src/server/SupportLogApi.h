#pragma once

#include "engine/core/DateTime.h"
#include "server/Replies.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>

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

    /// Throws an `ApiError` for a session ticket that may not ask for an upload.
    using CheckTicket = std::function<void(const std::string& ticket)>;

    /// `publicUrl` is where players reach the server, without a closing slash: the upload addresses start with it.
    SupportLogApi(httplib::Server& http, std::filesystem::path folder, std::string publicUrl,
                  std::function<Engine::DateTime()> clock, CheckTicket checkTicket);

private:
    struct Grant {
        std::string token;
        std::string fileName;
        Engine::DateTime expires;
    };

    void GrantUpload(const httplib::Request& request, httplib::Response& response);
    void Upload(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read);
    static uintmax_t BytesOnDisk(uintmax_t size);
    uintmax_t ScanStoredBytes() const;

    std::filesystem::path _folder;
    std::string _publicUrl;
    std::function<Engine::DateTime()> _clock;
    CheckTicket _checkTicket;
    std::mutex _mutex; // guards the grants and the folder
    std::deque<Grant> _grants;
    /// What the folder holds, counted once at the start and then as logs are written.
    uintmax_t _storedBytes = 0;
};

} // namespace Server
