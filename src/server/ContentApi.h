#pragma once

#include "server/Replies.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace Server {

/// Hosts the downloadable content, one bundle for each city, under "/content/" and again under "/mirror/". The files
/// are made in memory at the first request, so no request ever names a path on disk.
class ContentApi {
public:
    ContentApi(httplib::Server& http, std::filesystem::path contentDir);

private:
    void Build();

    std::filesystem::path _contentDir;
    std::mutex _mutex;
    std::map<std::string, std::string> _files;
};

} // namespace Server
