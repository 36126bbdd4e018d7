#pragma once

#include "server/Replies.h"

#include <filesystem>
#include <set>

namespace Server {

/// The JSON files of a folder; none when there is no such folder.
std::set<std::filesystem::path> DocumentsIn(const std::filesystem::path& folder);

/// Answers "POST /remote-config" with `{"configs":{"settings":{KEY: document}}}`, one key for each KEY.json of a
/// folder. The folder is read for every request, so an edit needs no restart of the server.
void AddRemoteConfigApi(httplib::Server& http, std::filesystem::path folder, Engine::Json overrides);

} // namespace Server
