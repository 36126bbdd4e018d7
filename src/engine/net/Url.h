#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Where a URL leads, as the HTTP client itself reads it.
struct Url {
    std::string scheme;
    std::string host; ///< an IPv6 address comes without its brackets
    int port = 0;     ///< the scheme's own when the URL names none

    static std::optional<Url> Parse(const std::string& text);
    bool IsLoopback() const;
};

/// "localhost", "::1" or an address in 127.0.0.0/8.
bool IsLoopbackHost(const std::string& host);
bool IsLoopbackUrl(const std::string& url);

} // namespace Engine
