#pragma once

#include "engine/net/Network.h"
#include "engine/platform/Files.h"
#include "server/Backend.h"
#include "tests/support/EngineTest.h"

namespace Engine {

/// A bare runtime with a real server on loopback, both on the virtual clock. The server has a folder of its own.
class ServerTest : public EngineTest {
protected:
    ServerTest() { Network::SetServerUrl(server.Url()); }

    /// Puts a remote-config document on the server.
    void Publish(const std::string& key, std::string_view json) const {
        Files::Write(serverFolder.Path() / "config" / "remote" / (key + ".json"), json);
    }

    Files::TemporaryFolder serverFolder;
    Server::Backend server{{.contentDir = serverFolder.Path(), .dataDir = serverFolder.Path(), .clock = [this] {
                                return DateTime(runtime.Clock().UtcTicks());
                            }}};
};

} // namespace Engine
