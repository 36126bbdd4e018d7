/*
 * Keeps the list of hosts and the index of the active one, and decides when a failure justifies a
 * move. It sends no requests and reads no clock: the caller passes in the error, the offline state
 * and the time. TryFailOver moves on at once after an ordinary error but wants repeated evidence
 * when a name did not resolve, and a success or a change of host ends that count. Hosts are held
 * in normalized form with a closing slash, on which the prefix comparisons rely.
 */
#include "game/backend/content/ContentHostSelector.h"

#include "engine/core/Strings.h"
#include "engine/net/Http.h"
#include "engine/net/Url.h"
#include "game/common/Collections.h"

namespace Vostrelin {
namespace {

constexpr int DnsFailuresBeforeFailover = 3;
// Failures closer than this to the last counted one are not counted, so parallel downloads that
// fail together do not use up the whole allowance.
constexpr double DnsFailureBurstSeconds = 2;
// How long a failed lookup speaks against moving to that host.
constexpr double DnsFailureMemorySeconds = 300;

} // namespace

ContentHostSelector::ContentHostSelector(const std::string& catalogPrefix, const std::vector<std::string>& hosts)
    : _catalogPrefix(NormalizeHost(catalogPrefix).value_or("")) {
    if (_catalogPrefix.empty()) throw std::invalid_argument("Invalid catalog prefix '" + catalogPrefix + "'");
    // There must be an active host at any time, so the prefix itself serves when no host in the
    // list is usable.
    if (!TrySetHosts(hosts)) _hosts = {_catalogPrefix};
}

std::optional<std::string> ContentHostSelector::NormalizeHost(std::string_view host) {
    constexpr std::string_view Https = "https://";
    const std::string text = Strings::Trim(host);
    const bool isSecure = Strings::StartsWithIgnoreCase(text, Https) && text.size() > Https.size();
    const bool isLocal = Strings::StartsWithIgnoreCase(text, "http://") && IsLoopbackUrl(text);
    if (!(isSecure || isLocal) || text.find(' ') != std::string::npos) return std::nullopt;
    // The closing slash keeps a host from matching a longer name that merely begins the same way,
    // and lets file names be appended directly.
    return text.ends_with('/') ? text : text + '/';
}

bool ContentHostSelector::IsDnsFailure(std::string_view error) {
    return Strings::ContainsIgnoreCase(error, HttpResponse::DnsError);
}

bool ContentHostSelector::TrySetHosts(const std::vector<std::string>& hosts) {
    std::vector<std::string> usable;
    // Compared after normalizing, so a host given both with and without its closing slash is held
    // once. Two entries for one host would make failover move to the same place.
    for (const std::string& host : hosts)
        if (const auto normal = NormalizeHost(host); normal && !Contains(usable, *normal)) usable.push_back(*normal);
    if (usable.empty()) return false;

    // The list is still empty when the constructor calls this, and there is no active host to ask
    // for.
    const std::string active = _hosts.empty() ? "" : ActiveHost();
    _hosts = std::move(usable);
    // The old index may lie outside the new list, so it returns to 0 before the former host is
    // looked up. Example: with B active in {A, B}, the list {C, A, B} gives index 2, and {C, D}
    // stays at 0.
    _activeIndex = 0;
    Restore(active);
    // Failures counted against one host must not speed up the departure from another.
    if (ActiveHost() != active) ResetDnsStreak();
    return true;
}

// A host that is unusable or not in the list leaves the active index as it is.
void ContentHostSelector::Restore(const std::string& preferredHost) {
    const auto found = std::ranges::find(_hosts, NormalizeHost(preferredHost).value_or(""));
    if (found != _hosts.end()) _activeIndex = found - _hosts.begin();
}

bool ContentHostSelector::Activate(int index) {
    if (index < 0 || index >= std::ssize(_hosts)) return false;
    _activeIndex = static_cast<size_t>(index);
    _awaitsConfirmation = false;
    ResetDnsStreak();
    return true;
}

std::string ContentHostSelector::Rewrite(const std::string& url) const {
    // Recognizes addresses by the catalogue prefix, not by the active host: prefix + "a.bundle"
    // becomes active host + "a.bundle", and any other address passes unchanged.
    return url.starts_with(_catalogPrefix) ? ActiveHost() + url.substr(_catalogPrefix.size()) : url;
}

std::optional<std::string> ContentHostSelector::HostOf(const std::string& url) const {
    std::optional<std::string> longest;
    // One host may be the beginning of another, such as a folder on the same server, so the
    // longest match wins whatever the order of the list.
    for (const std::string& host : _hosts)
        if (url.starts_with(host) && (!longest || host.size() > longest->size())) longest = host;
    return longest;
}

bool ContentHostSelector::TryFailOver(const std::string& failedUrl, std::string_view error, bool offline,
                                      double nowSeconds) {
    const std::optional<std::string> host = HostOf(failedUrl);
    if (!host || offline) return false;
    const bool isDns = IsDnsFailure(error);
    // Noted before the check for the active host: a late failure from a host already left still
    // speaks against going back to it.
    if (isDns) _lastDnsFailureAt[*host] = nowSeconds;
    if (_hosts.size() < 2 || *host != ActiveHost()) return false;

    // Wraps around, so with two hosts the moves go 0, 1, 0. In the condition below,
    // CountDnsFailure() comes first so that a failure is counted even when the next host is ruled
    // out.
    const size_t next = (_activeIndex + 1) % _hosts.size();
    // Two names that do not resolve point at the player's network rather than at a host.
    if (isDns && (!CountDnsFailure(nowSeconds) || FailedDnsRecently(next, nowSeconds))) return false;
    _activeIndex = next;
    // Only a return to the primary host has to be confirmed by a download; a move to any other
    // counts at once.
    _awaitsConfirmation = IsOnPrimary();
    ResetDnsStreak();
    return true;
}

bool ContentHostSelector::FailedDnsRecently(size_t index, double nowSeconds) const {
    if (index >= _hosts.size()) return false;
    const auto failedAt = _lastDnsFailureAt.find(_hosts[index]);
    // Example: a failure noted at 100 seconds rules the host out until just before 400.
    return failedAt != _lastDnsFailureAt.end() && nowSeconds - failedAt->second < DnsFailureMemorySeconds;
}

bool ContentHostSelector::ConfirmActiveHost(bool fetchedFromHost) {
    ResetDnsStreak();
    // A load that downloaded nothing proves nothing about the host, so the short circuit leaves
    // the wait in place. The exchange makes the confirmation come back true only once per return.
    return fetchedFromHost && std::exchange(_awaitsConfirmation, false);
}

bool ContentHostSelector::CountDnsFailure(double nowSeconds) {
    // Example: failures at 0, 1, 2 and 4 seconds count as three, because the one at 1 falls within
    // the burst of the first; the one at 4 reaches the limit.
    if (!_lastCountedDnsFailureAt || nowSeconds - *_lastCountedDnsFailureAt >= DnsFailureBurstSeconds) {
        ++_activeDnsFailures;
        _lastCountedDnsFailureAt = nowSeconds;
    }
    return _activeDnsFailures >= DnsFailuresBeforeFailover;
}

// Ends the count for the active host only; the times in _lastDnsFailureAt stay, since they are
// still needed to judge the next host.
void ContentHostSelector::ResetDnsStreak() {
    _activeDnsFailures = 0;
    _lastCountedDnsFailureAt.reset();
}

} // namespace Vostrelin
