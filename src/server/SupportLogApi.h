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

/// Takes players' logs in two steps: "POST /get-upload-url" hands out an address that is good for one PUT.
/// A log is stored as "USER_LOGID_RANDOM.txt"; of what the client says, only letters, digits and hyphens reach the
/// name.
class SupportLogApi {
public:
    static constexpr size_t MaxLogBytes = 4 * 1024 * 1024;

    /// `publicUrl` is where players reach the server, without a closing slash: the upload addresses start with it.
    SupportLogApi(httplib::Server& http, std::filesystem::path folder, std::string publicUrl,
                  std::function<Engine::DateTime()> clock);

private:
    struct Grant {
        std::string token;
        std::string fileName;
        Engine::DateTime expires;
    };

    void GrantUpload(const httplib::Request& request, httplib::Response& response);
    void Upload(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read);
    uintmax_t StoredBytes() const;

    std::filesystem::path _folder;
    std::string _publicUrl;
    std::function<Engine::DateTime()> _clock;
    std::mutex _mutex; // guards the grants and the folder
    std::deque<Grant> _grants;
};

} // namespace Server
