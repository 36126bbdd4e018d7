/*
 * Turns a host name into numeric address texts without holding up a frame. Resolve runs a Query as
 * an Exchange: the first Poll starts LookUp on a detached thread, and later polls look at the
 * future until it is ready. The thread gets its own copy of the host and shares only the future's
 * state, so the Query may be destroyed by a time-out or a cancellation while the look-up still
 * runs.
 */
#include "engine/net/Dns.h"

#include "engine/net/Exchange.h"
#include "engine/net/Url.h"

#include <netdb.h>

#include <future>
#include <thread>

namespace Engine::Dns {
namespace {

using Addresses = std::vector<std::string>;

Addresses LookUp(const std::string& host) {
    addrinfo hints{};
    // Without a socket type getaddrinfo would list the same address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* first = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &first) != 0) return {};
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(first, freeaddrinfo);

    Addresses addresses;
    for (const addrinfo* entry = first; entry; entry = entry->ai_next) {
        char text[NI_MAXHOST];
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0)
            addresses.emplace_back(text);
    }
    std::ranges::stable_partition(addresses,
                                  [](const std::string& address) { return address.find(':') == std::string::npos; });
    return addresses;
}

/// The system's resolver blocks and cannot be interrupted, so it gets a thread that nobody has to wait for.
class Query final : public Exchange {
public:
    explicit Query(std::string host) : _host(std::move(host)) {}

    // get() empties the future, so this works once, and only after Run has ended with Answered.
    Addresses TakeAnswer() { return _answer.get(); }

private:
    bool Poll(std::chrono::milliseconds wait) override {
        if (!_answer.valid()) {
            // A future from std::async would block in its destructor until the look-up ended; one
            // from a packaged_task does not.
            std::packaged_task<Addresses(const std::string&)> lookUp(LookUp);
            _answer = lookUp.get_future();
            std::thread(std::move(lookUp), _host).detach();
        }
        return _answer.wait_for(wait) == std::future_status::ready;
    }

    std::string _host;
    std::future<Addresses> _answer;
};

} // namespace

Task<Addresses> Resolve(std::string host, double timeoutSeconds, CancellationToken ct) {
    Query query(host);
    const Exchange::End end = co_await query.Run(IsLoopbackHost(host), timeoutSeconds, ct);
    co_return end == Exchange::End::Answered ? query.TakeAnswer() : Addresses();
}

} // namespace Engine::Dns
