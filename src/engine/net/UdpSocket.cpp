/*
 * Opens UDP sockets that are either bound to a local address or connected to one peer. Bind and
 * Connect differ only in the resolver flag, the system call and the wording they give to Open,
 * which resolves the address, creates the socket and reports failures.
 */
#include "engine/net/UdpSocket.h"

#include <fmt/format.h>
#include <netdb.h>

#include <memory>
#include <system_error>

namespace Engine::UdpSocket {
namespace {

FileDescriptor Open(const std::string& host, int port, int flags, decltype(&connect) attach, std::string_view action) {
    // Built before the system calls, so that no formatting comes between a failed call and the
    // reading of errno.
    const std::string failure = fmt::format("Cannot {} {}:{}", action, host, port);
    addrinfo hints{};
    hints.ai_flags = flags;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found))
        throw std::runtime_error(fmt::format("{}: {}", failure, gai_strerror(error)));
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> address(found, freeaddrinfo);

    FileDescriptor opened(socket(address->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!opened || attach(opened.Get(), address->ai_addr, address->ai_addrlen) != 0)
        throw std::system_error(errno, std::generic_category(), failure);
    return opened;
}

} // namespace

FileDescriptor Bind(const std::string& host, int port) {
    return Open(host, port, AI_PASSIVE, bind, "listen on");
}

FileDescriptor Connect(const std::string& address, int port) {
    // The flag keeps getaddrinfo from asking a name server, which could block; a host name throws
    // instead.
    return Open(address, port, AI_NUMERICHOST, connect, "reach");
}

int LocalPort(const FileDescriptor& socket) {
    // The IPv6 structure is the larger one, so it has room for an IPv4 address too.
    sockaddr_in6 address{}; // the port lies at the same offset in both families
    socklen_t size = sizeof address;
    getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin6_port);
}

} // namespace Engine::UdpSocket
