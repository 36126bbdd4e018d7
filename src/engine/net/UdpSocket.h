#pragma once

#include "engine/platform/FileDescriptor.h"

#include <string>

/// Opens datagram sockets for the engine and the server; game code uses `Udp::Ask`. Failures throw.
namespace Engine::UdpSocket {

/// A socket that listens on `host`. Port 0 takes a free one.
FileDescriptor Bind(const std::string& host, int port);
/// A socket that talks to one numeric address and hears nobody else.
FileDescriptor Connect(const std::string& address, int port);
int LocalPort(const FileDescriptor& socket);

} // namespace Engine::UdpSocket
