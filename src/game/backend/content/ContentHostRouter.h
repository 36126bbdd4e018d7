#pragma once

#include "engine/core/DateTime.h"
#include "game/backend/content/ContentHostSelector.h"
#include "game/backend/content/ContentHostSwitch.h"
#include "game/levels/loading/RemoteLoadReports.h"

namespace Engine {
struct HttpResponse;
}

namespace Vostrelin {

struct BackendConfig;

/// Sends content requests to the primary host or to its mirror, and remembers across launches which one works.
class ContentHostRouter final : public RemoteLoadReports {
public:
    /// Switches kept for a listener that has yet to come; later ones are dropped.
    static constexpr std::size_t MaxPendingSwitches = 16;
    /// How long a host other than the primary stays chosen across launches.
    static constexpr float DefaultStickyHours = 72;

    /// Hooks itself into `OnDemandContent`.
    explicit ContentHostRouter(const BackendConfig& config);

    const std::string& CatalogPrefix() const { return _selector.CatalogPrefix(); }
    const std::string& ActiveHost() const { return _selector.ActiveHost(); }
    const std::vector<std::string>& Hosts() const { return _selector.Hosts(); }

    /// Without the scheme and the closing slash.
    static std::string Label(std::string_view host);
    std::string LabelForUrl(const std::string& url) const;
    static std::string_view DescribeResource(std::string_view url);

    /// For developers: 0 is the primary host, 1 its mirror. Kept like a switch after a failure.
    void ForceHost(int index);

    /// `fetchedFromHost`: the load had to download something.
    void ReportRemoteLoadSucceeded(bool fetchedFromHost) override;
    /// True when it led to another host.
    bool ReportFailedRequest(const HttpResponse& failed);

    /// The switches made while nobody listened, oldest first; the queue is left empty.
    std::vector<ContentHostSwitch> DrainPendingSwitches();

    /// Every move after a failure, not a developer's forced one.
    Event<const ContentHostSwitch&> OnHostSwitched;

private:
    void Publish(const ContentHostSwitch& hostSwitch);
    void ApplyRemoteConfig();
    bool ShouldRenewSticky() const;
    void RememberActiveHost();

    ContentHostSelector _selector;
    bool _enabled = true;
    float _stickyHours = DefaultStickyHours;
    DateTime _preferredUntilUtc;
    std::vector<ContentHostSwitch> _pendingSwitches;
};

} // namespace Vostrelin
