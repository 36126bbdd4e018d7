#pragma once

#include "server/Replies.h"

#include <filesystem>

namespace Server {

/// Answers "POST /remote-config" with `{"configs":{"settings":{KEY: document}}}`, one key for each KEY.json of a
/// folder. The folder is read for every request, so an edit needs no restart of the server.
void AddRemoteConfigApi(httplib::Server& http, std::filesystem::path folder, Engine::Json overrides);

} // namespace Server
