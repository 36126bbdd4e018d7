#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The content hosts, and the rules for moving from one to the next.
class ContentHostSelector {
public:
    /// Throws when the prefix is no host. Without any usable host, the prefix is the only one.
    ContentHostSelector(const std::string& catalogPrefix, const std::vector<std::string>& hosts);

    /// With a closing slash. Nothing unless it is HTTPS, or plain HTTP on loopback.
    static std::optional<std::string> NormalizeHost(std::string_view host);
    static bool IsDnsFailure(std::string_view error);

    const std::string& CatalogPrefix() const { return _catalogPrefix; }
    const std::vector<std::string>& Hosts() const { return _hosts; }
    const std::string& ActiveHost() const { return _hosts[_activeIndex]; }
    bool IsOnPrimary() const { return _activeIndex == 0; }
    /// A fail-over has come back to the primary, which has yet to deliver anything.
    bool AwaitsConfirmation() const { return _awaitsConfirmation; }

    /// False, and no change, when none is usable. The active host stays if it is still listed.
    bool TrySetHosts(const std::vector<std::string>& hosts);
    /// Does nothing for a host that is not listed.
    void Restore(const std::string& preferredHost);
    /// Makes the host at `index` the active one, with a clean record. False, and no change, when there is none.
    bool Activate(int index);
    std::string Rewrite(const std::string& url) const;
    /// The longest host that the URL starts with.
    std::optional<std::string> HostOf(const std::string& url) const;

    /// The name of the host at `index` failed to resolve less than five minutes before `nowSeconds`.
    bool FailedDnsRecently(size_t index, double nowSeconds) const;
    /// True when the failure made the next host the active one.
    bool TryFailOver(const std::string& failedUrl, std::string_view error, bool offline, double nowSeconds);
    /// After a successful load. True when that was the awaited confirmation.
    bool ConfirmActiveHost(bool fetchedFromHost);

private:
    /// Counts the failure; true once the streak is long enough.
    bool CountDnsFailure(double nowSeconds);
    void ResetDnsStreak();

    std::string _catalogPrefix;
    std::vector<std::string> _hosts;
    size_t _activeIndex = 0;
    bool _awaitsConfirmation = false;
    std::map<std::string, double> _lastDnsFailureAt;
    int _activeDnsFailures = 0;
    std::optional<double> _lastCountedDnsFailureAt;
};

} // namespace Vostrelin
