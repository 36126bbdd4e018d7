#pragma once

#include "engine/async/Task.h"
#include "engine/core/OrderedMap.h"

namespace Engine {

using HttpHeaders = OrderedMap<std::string, std::string>;

struct HttpRequest {
    std::string method = "GET";
    /// HTTPS, or plain HTTP to a loopback host.
    std::string url;
    HttpHeaders headers;
    std::string body;
    /// Real seconds for the whole request; 0 is no limit.
    double timeoutSeconds = 30;
    /// A longer answer fails the request.
    size_t maxResponseBytes = 64 * 1024 * 1024;
    /// Called when more of the body has arrived. `total` is 0 while unknown.
    std::function<void(int64_t received, int64_t total)> onProgress;
};

struct HttpResponse {
    static constexpr std::string_view DnsError = "Cannot resolve destination host";
    static constexpr std::string_view ConnectError = "Cannot connect to destination host";
    static constexpr std::string_view TimeoutError = "Request timeout";

    std::string url;
    /// 0 when no complete answer arrived.
    int status = 0;
    /// With names in lower case.
    HttpHeaders headers;
    std::string body;
    /// Empty after a complete answer with a status below 400; else one of the texts above, "HTTP/1.1 404", or the like.
    std::string error;

    bool Succeeded() const { return error.empty(); }
    /// The server was not heard, as opposed to having answered with an error status.
    bool IsConnectionError() const { return status == 0; }
    /// Ignores the name's case; empty when absent.
    std::string Header(std::string_view name) const;
    /// Throws an `HttpError` unless the request succeeded.
    void ThrowIfFailed() const;
};

/// A failed request as an exception. Copies share `response`, whose address so tells one failure from another.
struct HttpError : std::runtime_error {
    explicit HttpError(const HttpResponse& failed)
        : std::runtime_error(failed.error), response(std::make_shared<HttpResponse>(failed)) {}

    /// Null for a failure of another kind.
    static std::shared_ptr<const HttpResponse> ResponseOf(const std::exception_ptr& error);

    std::shared_ptr<const HttpResponse> response;
};

/// Web requests that never block a frame. Failure is reported in the response; only cancellation is thrown, and it
/// aborts the request.
namespace Http {

Task<HttpResponse> Send(HttpRequest request, CancellationToken ct = {});
Task<HttpResponse> Get(std::string url, double timeoutSeconds, CancellationToken ct = {});
Task<HttpResponse> PostJson(std::string url, std::string json, double timeoutSeconds, CancellationToken ct = {});

} // namespace Http
} // namespace Engine
