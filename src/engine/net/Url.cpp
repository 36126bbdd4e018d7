/*
 * Takes URLs apart with libcurl's parser and tells whether a host is the machine itself. The
 * loopback checks all end in IsLoopbackHost, which judges the text alone and never resolves a
 * name.
 */
#include "engine/net/Url.h"

#include "engine/core/Strings.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

namespace Engine {
namespace {

std::string PartOf(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    // A missing part leaves `text` null and becomes an empty string. The flag fills in the
    // scheme's port, 443 for https.
    curl_url_get(url, part, &text, CURLU_DEFAULT_PORT);
    const std::unique_ptr<char, decltype(&curl_free)> owner(text, curl_free);
    return text ? text : "";
}

} // namespace

std::optional<Url> Url::Parse(const std::string& text) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    // With no flags set curl does not guess a scheme, so a text without one is refused.
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
    Url url{PartOf(parsed.get(), CURLUPART_SCHEME), PartOf(parsed.get(), CURLUPART_HOST),
            Strings::ParseInt(PartOf(parsed.get(), CURLUPART_PORT)).value_or(0)};
    // "[::1]" has 5 characters, so 3 are taken from index 1: "::1", the form inet_pton reads.
    if (url.host.starts_with('[')) url.host = url.host.substr(1, url.host.size() - 2);
    return url;
}

bool Url::IsLoopback() const {
    return IsLoopbackHost(host);
}

bool IsLoopbackHost(const std::string& host) {
    if (in_addr v4{}; inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return ntohl(v4.s_addr) >> IN_CLASSA_NSHIFT == IN_LOOPBACKNET;
    if (in6_addr v6{}; inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return Strings::EqualsIgnoreCase(host, "localhost");
}

bool IsLoopbackUrl(const std::string& url) {
    const auto parsed = Url::Parse(url);
    return parsed && parsed->IsLoopback();
}

} // namespace Engine
