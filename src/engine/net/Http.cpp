/*
 * Sends HTTP requests through libcurl's multi interface, moved on by the frame loop. Http::Send
 * checks the request, builds a Transfer on it and awaits its Run; each Poll drives curl, and
 * TakeResponse turns the outcome into an HttpResponse. The transfers of a game share one multi
 * handle, so a poll made by one may finish another, whose result is then stored in that other
 * Transfer.
 */
#include "engine/net/Http.h"

#include "engine/core/Runtime.h"
#include "engine/core/Strings.h"
#include "engine/net/Exchange.h"
#include "engine/net/Url.h"

#include <curl/curl.h>

namespace Engine {
namespace {

constexpr int FirstErrorStatus = 400;
constexpr long MaxRedirects = 5;
/// A connection idle for longer is not used again: our server closes one after five idle seconds, and a request sent
/// just as it closes would be lost with it.
constexpr long MostIdleSecondsToReuse = 4;

/// All of a game's transfers share it, and so their connections.
struct Connections final : System {
    // Each Transfer keeps a copy of this pointer, so the multi handle lives until the last of them
    // is gone.
    std::shared_ptr<CURLM> multi{curl_multi_init(), curl_multi_cleanup};
};

std::string ErrorText(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return std::string(HttpResponse::DnsError);
    case CURLE_COULDNT_CONNECT: return std::string(HttpResponse::ConnectError);
    case CURLE_OPERATION_TIMEDOUT: return std::string(HttpResponse::TimeoutError);
    // Receive refuses a block only when the body would pass maxResponseBytes, and curl reports
    // that refusal with this code.
    case CURLE_WRITE_ERROR: return "The answer is too large";
    default: return curl_easy_strerror(code);
    }
}

/// Why the request may not go out, if it may not.
std::optional<std::string> Refusal(const HttpRequest& request, const std::optional<Url>& url) {
    if (!url) return "Malformed URL";
    if (url->scheme != "https" && !(url->scheme == "http" && url->IsLoopback()))
        return "Insecure connection not allowed";
    // A header goes out as one line, so a line break inside it would begin another header.
    for (const auto& [name, value] : request.headers)
        if ((name + value).find_first_of("\r\n") != std::string::npos) return "Malformed header";
    return std::nullopt;
}

// One request as a curl easy handle. It refers to the caller's request, and curl holds pointers to
// this object, the request's body and the header list. The request must therefore outlive the
// transfer and stay unchanged; in Send both live in the coroutine's frame, the request as a
// parameter taken by value.
class Transfer final : public Exchange {
public:
    Transfer(const HttpRequest& request, bool loopback) : _request(request) {
        Set(CURLOPT_URL, request.url.c_str());
        Set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // CURLOPT_CUSTOMREQUEST changes only the word that is sent. Without this option curl would
        // wait for a body after HEAD.
        Set(CURLOPT_NOBODY, long{request.method == "HEAD"});
        Set(CURLOPT_PRIVATE, this);
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_QUICK_EXIT, 1L); // aborting must not wait for a name look-up
        // An empty text also switches off a proxy named in the environment, which would look for
        // the loopback address on its own machine.
        if (loopback) Set(CURLOPT_PROXY, "");
        // Connections are kept in the shared pool for the next requests to the same host.
        Set(CURLOPT_MAXAGE_CONN, MostIdleSecondsToReuse);
        // The system's authorities, unless the machine names a file of its own, as for a server with a private one.
        if (const char* authorities = std::getenv("SSL_CERT_FILE"); authorities && *authorities)
            Set(CURLOPT_CAINFO, authorities);

        // Only bare downloads follow redirects: headers and bodies may hold secrets meant for the first host.
        Set(CURLOPT_FOLLOWLOCATION, long{request.method == "GET" && request.headers.empty()});
        // Refusal sees only the first URL, so this limits the hops after it. A loopback server
        // that redirects to plain HTTP ends the request with an error too.
        Set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
        Set(CURLOPT_MAXREDIRS, MaxRedirects);

        if (request.method != "GET" && request.method != "HEAD") {
            // The body may hold zero bytes, so curl needs its size and must not measure it as a C
            // string. It does not copy the data but reads it from the request while sending.
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            Set(CURLOPT_POSTFIELDS, request.body.data());
        }
        AddHeader("Expect:"); // no waiting for "100 Continue"
        // curl leaves out a header with nothing after its colon, so an entry with an empty value
        // is not sent.
        for (const auto& [name, value] : request.headers)
            AddHeader(name + ": " + value);
        Set(CURLOPT_HTTPHEADER, _headers.get());
        Set(CURLOPT_WRITEFUNCTION, &Transfer::Receive);
        Set(CURLOPT_WRITEDATA, this);
    }

    // The easy handle must leave the multi handle before it is cleaned up. This is also what
    // aborts a request that timed out or was cancelled.
    ~Transfer() override { curl_multi_remove_handle(_multi.get(), _easy.get()); }

    /// Once the exchange is over.
    HttpResponse TakeResponse() {
        // Reads _result without a check, hence the need for a finished exchange. The status stays
        // 0 here, even if the server had begun to answer.
        if (_result != CURLE_OK) return {.url = _request.url, .error = ErrorText(*_result)};
        HttpResponse response{.url = _request.url,
                              .status = static_cast<int>(Info<long>(CURLINFO_RESPONSE_CODE)),
                              .body = std::move(_body)};
        // The -1 picks the last request of a redirect chain, so headers of the hops before it are
        // not mixed in.
        for (curl_header* header = nullptr; (header = curl_easy_nextheader(_easy.get(), CURLH_HEADER, -1, header));)
            response.headers[Strings::ToLower(header->name)] = header->value;
        if (response.status >= FirstErrorStatus) response.error = fmt::format("HTTP/1.1 {}", response.status);
        return response;
    }

private:
    bool Poll(std::chrono::milliseconds wait) override {
        if (!std::exchange(_started, true)) curl_multi_add_handle(_multi.get(), _easy.get());
        Perform();
        ReportProgress();
        // The wait ends early when any socket of the shared handle stirs, and this call then
        // returns false. PollFor calls again with the time left: of 20000 ms, activity after 30 ms
        // leaves 19970.
        if (!_result && wait.count() > 0)
            curl_multi_poll(_multi.get(), nullptr, 0, static_cast<int>(wait.count()), nullptr);
        return _result.has_value();
    }

    /// Moves all transfers on, and tells those that have ended.
    void Perform() {
        int count = 0;
        curl_multi_perform(_multi.get(), &count);
        // curl hands out each message once, so those of other transfers must be passed on here or
        // they would never end.
        while (const CURLMsg* message = curl_multi_info_read(_multi.get(), &count)) {
            Transfer* ended = nullptr;
            // Gives back the `this` that the constructor stored as CURLOPT_PRIVATE.
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &ended);
            ended->_result = message->data.result;
        }
    }

    void ReportProgress() {
        // The exchange compares and remembers in one step. Growing from 400 to 1000 bytes is
        // reported; the next poll finds 1000 again and stays quiet.
        if (!_request.onProgress || std::exchange(_reportedBytes, _body.size()) == _body.size()) return;
        // curl gives -1 for an unknown length, which becomes the 0 that onProgress promises.
        _request.onProgress(std::ssize(_body),
                            std::max<curl_off_t>(Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T), 0));
    }

    static size_t Receive(char* bytes, size_t, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        // Checked before appending, so the body never exceeds the limit. With a limit of 1000 and
        // 900 bytes held, a block of 100 fits and one of 101 fails the request.
        if (transfer._body.size() + count > transfer._request.maxResponseBytes) return CURL_WRITEFUNC_ERROR;
        transfer._body.append(bytes, count);
        return count;
    }

    // curl_easy_setopt is variadic and converts nothing, so the value must have the very type the
    // option reads: long for plain numbers, hence `1L` and `long{...}`.
    void Set(CURLoption option, auto value) { curl_easy_setopt(_easy.get(), option, value); }
    // The list is released first because append returns the same head again once there is one;
    // reset would otherwise free the list it is about to keep.
    void AddHeader(const std::string& line) { _headers.reset(curl_slist_append(_headers.release(), line.c_str())); }

    template <class T>
    T Info(CURLINFO info) const {
        // T must be the type curl writes for this info, such as long for the response code.
        T value{};
        curl_easy_getinfo(_easy.get(), info, &value);
        return value;
    }

    const HttpRequest& _request;
    std::shared_ptr<CURLM> _multi = GetSystem<Connections>().multi;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> _headers{nullptr, curl_slist_free_all};
    // Members are destroyed in reverse order, so the easy handle goes before the header list it
    // points to.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> _easy{curl_easy_init(), curl_easy_cleanup};
    std::string _body;
    size_t _reportedBytes = 0;
    bool _started = false;
    std::optional<CURLcode> _result;
};

} // namespace

std::string HttpResponse::Header(std::string_view name) const {
    const std::string* value = headers.Find(Strings::ToLower(name));
    return value ? *value : "";
}

// Rethrowing is how the type behind the pointer is found out. The pointer must not be null.
std::shared_ptr<const HttpResponse> HttpError::ResponseOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpError& failed) {
        return failed.response;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void HttpResponse::ThrowIfFailed() const {
    if (!Succeeded()) throw HttpError(*this);
}

Task<HttpResponse> Http::Send(HttpRequest request, CancellationToken ct) {
    const std::optional<Url> url = Url::Parse(request.url);
    // A refused request never reaches curl and comes back as a response with status 0.
    if (const auto refusal = Refusal(request, url)) co_return {.url = request.url, .error = *refusal};

    Transfer transfer(request, url->IsLoopback());
    const Exchange::End end = co_await transfer.Run(url->IsLoopback(), request.timeoutSeconds, ct);
    if (end == Exchange::End::Answered) co_return transfer.TakeResponse();
    co_return {.url = request.url,
               .error =
                   std::string(end == Exchange::End::Offline ? HttpResponse::DnsError : HttpResponse::TimeoutError)};
}

Task<HttpResponse> Http::Get(std::string url, double timeoutSeconds, CancellationToken ct) {
    return Send({.url = std::move(url), .timeoutSeconds = timeoutSeconds}, std::move(ct));
}

Task<HttpResponse> Http::PostJson(std::string url, std::string json, double timeoutSeconds, CancellationToken ct) {
    return Send({.method = "POST",
                 .url = std::move(url),
                 .headers = {{"Content-Type", "application/json"}},
                 .body = std::move(json),
                 .timeoutSeconds = timeoutSeconds},
                std::move(ct));
}

} // namespace Engine
