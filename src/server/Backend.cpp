#include "server/Backend.h"

#include "engine/platform/Files.h"
#include "server/ContentApi.h"
#include "server/RemoteConfigApi.h"
#include "server/SntpServer.h"
#include "server/SupportLogApi.h"
#include "server/players/PlayerApi.h"

#include <fmt/format.h>
#include <httplib.h>

namespace Server {
namespace {

constexpr size_t MaxRequestBytes = 8 * 1024 * 1024;
constexpr int FreePortAttempts = 20;
constexpr std::string_view Garbage = "<html>\xFF\xFE{\"configs\":";

/// Writes the answer that a fault gives in place of the real one.
void Spoil(httplib::Response& response, const Fault& fault) {
    switch (fault.kind) {
    case Fault::Kind::None:
    case Fault::Kind::Slow: break;
    case Fault::Kind::Down: ReplyError(response, static_cast<Status>(fault.status), "The server is down"); break;
    case Fault::Kind::Garbage:
        response.set_header("Date", "yesterday");
        response.set_content(std::string(Garbage), "application/json");
        break;
    case Fault::Kind::CutOff:
        response.set_content_provider(2 * Garbage.size(), "application/json",
                                      [](size_t, size_t, httplib::DataSink& sink) {
                                          sink.write(Garbage.data(), Garbage.size());
                                          return false;
                                      });
        break;
    }
}

std::unique_ptr<httplib::Server> MakeHttpServer(const BackendOptions& options) {
    if (options.certificate.empty()) return std::make_unique<httplib::Server>();
    auto server = std::make_unique<httplib::SSLServer>(options.certificate.c_str(), options.privateKey.c_str());
    if (!server->is_valid()) throw std::runtime_error("Cannot use the certificate and its key");
    return server;
}

void ReportFailure(const httplib::Request& request, httplib::Response& response, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        fmt::print(stderr, "[Server] A {} request failed: {}\n", request.method, error.what());
    }
    ReplyError(response, Status::InternalError, "The server failed");
}

} // namespace

class Backend::Implementation {
public:
    explicit Implementation(BackendOptions given) : options(std::move(given)) {
        if (options.dataDir.empty()) options.dataDir = _temporaryData.emplace().Path();
        Bind();
        Configure();
        AddRoutes();
        _listener = std::jthread([this] { _http->listen_after_bind(); });
        // A stop that came before the listener is running would be missed.
        while (!_http->is_running())
            std::this_thread::yield();
    }

    ~Implementation() {
        faults.Set({});
        _http->stop();
    }

    BackendOptions options;
    FaultSwitch faults;

private:
    /// The time service binds first, because only its socket can be given back without having listened.
    void Bind() {
        for (int attempt = 0; attempt < (options.port == 0 ? FreePortAttempts : 1); ++attempt) {
            _time.emplace(options.host, options.port, options.clock, faults);
            _http = MakeHttpServer(options);
            socket_t listening = INVALID_SOCKET;
            _http->set_tcp_nodelay(true);
            // The library's default would let two servers share a port.
            _http->set_socket_options([&listening](socket_t socket) {
                listening = socket;
                const int yes = 1;
                setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            });
            if (_http->bind_to_port(options.host, _time->Port())) {
                // The library queues only five connections, and a sixth would wait a second to try again.
                listen(listening, SOMAXCONN);
                options.port = _time->Port();
                return;
            }
        }
        throw std::runtime_error(fmt::format("Cannot listen on {}:{}", options.host, options.port));
    }

    void Configure() {
        _http->new_task_queue = [this] { return new httplib::ThreadPool(static_cast<size_t>(options.workerThreads)); };
        // An idle connection would occupy a worker, and hold up the server's end for seconds.
        _http->set_keep_alive_max_count(1);
        _http->set_payload_max_length(MaxRequestBytes);
        _http->set_exception_handler(ReportFailure);
        _http->set_pre_routing_handler([this](const auto& request, auto& response) {
            return Intercept(request, response) ? httplib::Server::HandlerResponse::Handled
                                                : httplib::Server::HandlerResponse::Unhandled;
        });
        _http->set_post_routing_handler([this](const auto&, httplib::Response& response) {
            if (!response.has_header("Date")) response.set_header("Date", options.clock().ToString("r"));
        });
    }

    /// True when the request is answered before it reaches its route.
    bool Intercept(const httplib::Request& request, httplib::Response& response) {
        // The library bounds a body only by its declared length, and inflates a compressed one without limit.
        const bool hasBody = request.method != "GET" && request.method != "HEAD";
        if (request.has_header("Transfer-Encoding") || request.has_header("Content-Encoding") ||
            (hasBody && !request.has_header("Content-Length"))) {
            ReplyError(response, Status::BadRequest, "A body must be plain and declare its length");
            return true;
        }
        const Fault fault = faults.Suffer(request.path);
        Spoil(response, fault);
        return fault.kind != Fault::Kind::None && fault.kind != Fault::Kind::Slow;
    }

    void AddRoutes() {
        _http->Get("/generate_204",
                   [](const auto&, auto& response) { response.status = static_cast<int>(Status::NoContent); });
        AddRemoteConfigApi(*_http, options.contentDir / "config" / "remote", options.remoteConfigOverrides);
        _players.emplace(*_http, options.dataDir, options.clock, options.developerMode);
        _content.emplace(*_http, options.contentDir);
        _supportLogs.emplace(*_http, options.dataDir / "support-logs", options.clock);
    }

    std::optional<Engine::Files::TemporaryFolder> _temporaryData;
    std::optional<SntpServer> _time;
    std::unique_ptr<httplib::Server> _http;
    std::optional<PlayerApi> _players;
    std::optional<ContentApi> _content;
    std::optional<SupportLogApi> _supportLogs;
    std::jthread _listener; // last, so that it has ended before anything it uses goes
};

Backend::Backend(BackendOptions options) : _implementation(std::make_unique<Implementation>(std::move(options))) {}
Backend::~Backend() = default;

int Backend::Port() const {
    return _implementation->options.port;
}

std::string Backend::Url() const {
    const std::string& host = _implementation->options.host;
    return fmt::format("{}://{}:{}", _implementation->options.certificate.empty() ? "http" : "https",
                       host.find(':') == std::string::npos ? host : "[" + host + "]", Port());
}

void Backend::SetFault(Fault fault) {
    _implementation->faults.Set(std::move(fault));
}

} // namespace Server
