#pragma once

#include "engine/core/DateTime.h"
#include "engine/platform/FileDescriptor.h"
#include "server/Fault.h"

#include <functional>
#include <thread>

namespace Server {

/// Tells the time over UDP (RFC 4330), on a thread of its own.
class SntpServer {
public:
    /// Port 0 takes a free one. Throws `std::system_error` when the port is taken.
    SntpServer(const std::string& host, int port, std::function<Engine::DateTime()> clock, FaultSwitch& faults);
    ~SntpServer();

    int Port() const;

private:
    void Serve(const std::stop_token& stop);

    std::function<Engine::DateTime()> _clock;
    FaultSwitch& _faults;
    Engine::FileDescriptor _socket;
    std::jthread _thread;
};

} // namespace Server
