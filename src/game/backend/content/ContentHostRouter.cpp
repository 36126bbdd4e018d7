/*
 * Directs on-demand content requests to the active host and moves to another when a request fails.
 * The constructor restores a stored preference that has not run out and installs two hooks on
 * OnDemandContent: one rewrites addresses, the other passes failures to ReportFailedRequest. The
 * selector decides on each move, while the code here adds storage, Remote Config settings and the
 * announcement of switches. Successful loads come in through ReportRemoteLoadSucceeded, which
 * settles a return to the primary host or prolongs the stay on another.
 */
#include "game/backend/content/ContentHostRouter.h"

#include "engine/content/OnDemandContent.h"
#include "engine/core/Strings.h"
#include "engine/net/Url.h"
#include "engine/platform/Preferences.h"
#include "game/backend/BackendConfig.h"
#include "game/config/FallbackRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/config/RemoteConfigLoader.h"

namespace Vostrelin {
namespace {

constexpr std::string_view PreferredHostKey = "ContentHost.PreferredHost";
constexpr std::string_view PreferredUntilKey = "ContentHost.PreferredUntil";
/// A stored preference is renewed at most this often, in hours.
constexpr double StickyRenewInterval = 1;

/// The record of "content_delivery".
struct ContentDeliveryConfig {
    bool Enabled = true;
    std::vector<std::string> Hosts;
    /// 0 or less keeps the current period.
    float StickyHours = ContentHostRouter::DefaultStickyHours;

    void Describe(Fields& f) {
        f("Enabled", Enabled);
        f("Hosts", Hosts);
        f("StickyHours", StickyHours);
    }
};

} // namespace

// The catalogue prefix is passed twice: as the beginning by which content addresses are
// recognized, and as the first host, which is the primary one. The hooks and the subscription
// below hold `this`, so the router must live as long as they can be called.
ContentHostRouter::ContentHostRouter(const BackendConfig& config)
    : _selector(config.CatalogPrefix(), {config.CatalogPrefix(), config.MirrorHost()}),
      _preferredUntilUtc(DateTime::TryParse(Preferences::GetString(PreferredUntilKey)).value_or(DateTime())) {
    // A preference past its end is ignored, and the launch starts on the primary host. The same
    // happens when the stored host is no longer in the list.
    if (DateTime::UtcNow() < _preferredUntilUtc) _selector.Restore(Preferences::GetString(PreferredHostKey));

    OnDemandContent& content = OnDemandContent::Current();
    content.urlOverride = [this](std::string& url) {
        // Read at each call, so Remote Config can turn the rewriting off after the hook is
        // installed; addresses then keep the catalogue prefix.
        if (_enabled) url = _selector.Rewrite(url);
    };
    content.exceptionHook = [this](const std::string&, const std::exception_ptr& error) {
        if (const auto request = HttpError::ResponseOf(error)) ReportFailedRequest(*request);
    };
    RemoteConfigLoader::ConfigsFetched().Subscribe(this, &ContentHostRouter::ApplyRemoteConfig);
    Log::Info("[ContentHost] Installed, starting on {}", Label(ActiveHost()));
}

std::string ContentHostRouter::Label(std::string_view host) {
    if (Strings::StartsWithIgnoreCase(host, "https://") ||
        (Strings::StartsWithIgnoreCase(host, "http://") && IsLoopbackUrl(std::string(host))))
        host.remove_prefix(host.find("//") + 2);
    // Drops every closing slash. For a text of slashes alone the search finds nothing, and npos +
    // 1 wraps to 0, which gives an empty label.
    return std::string(host.substr(0, host.find_last_not_of('/') + 1));
}

std::string ContentHostRouter::LabelForUrl(const std::string& url) const {
    return Label(_selector.HostOf(url).value_or("other"));
}

// Goes by the ending alone, so an address with a query after the file name counts as "other".
std::string_view ContentHostRouter::DescribeResource(std::string_view url) {
    if (Strings::EndsWithIgnoreCase(url, ".hash")) return "catalog_hash";
    if (Strings::EndsWithIgnoreCase(url, ".json")) return "catalog";
    return Strings::EndsWithIgnoreCase(url, ".bundle") ? "bundle" : "other";
}

void ContentHostRouter::ApplyRemoteConfig() {
    const std::string text = FallbackRemoteConfigProvider::GetJson(RemoteConfigKeys::ContentDelivery);
    if (text.empty() || text == "{}") return;
    try {
        const Json document = ParseJson(text);
        if (document.is_null()) return;
        // Read in full before the first setting is changed, so a record that throws here leaves
        // them all as they were.
        const auto config = FromJson<ContentDeliveryConfig>(document);
        _enabled = config.Enabled;
        // Moves no end that is already set: a new period counts from the next time the preference
        // is stored.
        if (config.StickyHours > 0) _stickyHours = config.StickyHours;
        if (!config.Hosts.empty() && !_selector.TrySetHosts(config.Hosts))
            Log::Warning("[ContentHost] Remote Config hosts are unusable, keeping the built-in ones");
        Log::Info("[ContentHost] Remote Config: enabled={}, sticky={}h, hosts=[{}], active={}",
                  _enabled ? "True" : "False", _stickyHours, Strings::Join(Hosts(), ", "), Label(ActiveHost()));
    } catch (const std::exception& error) {
        Log::Warning("[ContentHost] Cannot apply Remote Config: {}", error.what());
    }
}

bool ContentHostRouter::ReportFailedRequest(const HttpResponse& failed) {
    if (!_enabled) return false;
    // Copied before TryFailOver() moves on, so that the switch can name the host it came from.
    const std::string from = ActiveHost();
    const bool offline = !Network::IsReachable();
    // When several downloads fail on one host together, the first can cause a switch; the others
    // then concern a host that is no longer active and are turned down here.
    if (!_selector.TryFailOver(failed.url, failed.error, offline, Time::RealtimeSinceStartup())) {
        if (_selector.HostOf(failed.url) == from && ContentHostSelector::IsDnsFailure(failed.error))
            Log::Info("[ContentHost] {} did not resolve, staying (offline={})", Label(from),
                      offline ? "True" : "False");
        return false;
    }
    // A return to the primary host is not stored until a download from it succeeds. Until then the
    // stored preference stays, and a new launch within its period starts on the other host again.
    if (!_selector.AwaitsConfirmation()) RememberActiveHost();
    const ContentHostSwitch hostSwitch{.FromHost = from,
                                       .ToHost = ActiveHost(),
                                       .Resource = std::string(DescribeResource(failed.url)),
                                       .Error = failed.error,
                                       .ResponseCode = failed.status};
    Log::Warning("[ContentHost] Switched {}", hostSwitch.ToString());
    Publish(hostSwitch);
    return true;
}

void ContentHostRouter::Publish(const ContentHostSwitch& hostSwitch) {
    if (OnHostSwitched.HasSubscribers())
        OnHostSwitched.Raise(hostSwitch);
    else if (_pendingSwitches.size() < MaxPendingSwitches)
        _pendingSwitches.push_back(hostSwitch);
}

std::vector<ContentHostSwitch> ContentHostRouter::DrainPendingSwitches() {
    return std::exchange(_pendingSwitches, {});
}

// Skips both the failure rules and the wait for confirmation, so the choice is stored at once.
// Forcing 0 deletes the stored preference.
void ContentHostRouter::ForceHost(int index) {
    if (!_selector.Activate(index)) {
        Log::Warning("[ContentHost] ForceHost({}): there are {} hosts.", index, Hosts().size());
        return;
    }
    RememberActiveHost();
    Log::Info("[ContentHost] Forced {}", Label(ActiveHost()));
}

void ContentHostRouter::ReportRemoteLoadSucceeded(bool fetchedFromHost) {
    if (!_enabled) return;
    // ConfirmActiveHost() stands first because it must run on every success: it also ends the
    // count of DNS failures. It returns true for the first download after a return to the primary
    // host, which clears the stored preference; on another host, the second half prolongs the
    // preference instead.
    if (_selector.ConfirmActiveHost(fetchedFromHost) || (!_selector.IsOnPrimary() && ShouldRenewSticky()))
        RememberActiveHost();
}

// With 72 hours, renewal starts once fewer than 71 are left, so a row of loads does not write the
// preferences each time. More than 72 left means that the clock was set back or the period was
// shortened, and renewing brings the end back into range.
bool ContentHostRouter::ShouldRenewSticky() const {
    const double hoursLeft = (_preferredUntilUtc - DateTime::UtcNow()).TotalHours();
    return hoursLeft < _stickyHours - StickyRenewInterval || hoursLeft > _stickyHours;
}

void ContentHostRouter::RememberActiveHost() {
    // A preference that cannot be stored must not fail the download that it is about.
    try {
        // The primary host is stored as the absence of both keys, which is also the state of a
        // first launch.
        if (_selector.IsOnPrimary()) {
            _preferredUntilUtc = {};
            Preferences::DeleteKey(PreferredHostKey);
            Preferences::DeleteKey(PreferredUntilKey);
        } else {
            // Set before the writes, so ShouldRenewSticky() counts from here even if they fail,
            // and a failing store is not tried again at each load.
            _preferredUntilUtc = DateTime::UtcNow().AddHours(_stickyHours);
            Preferences::SetString(PreferredHostKey, ActiveHost());
            Preferences::SetString(PreferredUntilKey, _preferredUntilUtc.ToString("o"));
        }
    } catch (const std::system_error& error) {
        Log::Exception(error);
    }
}

} // namespace Vostrelin
