/*
 * Keeps a small JSON record on disk for as long as an ad runs. `Begin` writes it, `MarkRewarded`
 * rewrites it with the reward, and `End` deletes it, so a record found at startup under another
 * launch id means that launch never reached `End`. `_previous` holds that earlier record and
 * `_current` this launch's ad; both share one file, so reading must come before the first write.
 */
#include "game/common/ads/AdInProgressMarker.h"

#include "engine/core/DateTime.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Strings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "game/common/ads/AppKiller.h"
#include "game/common/ads/LaunchId.h"

#include <unistd.h>

namespace Vostrelin {

// These keys are the file format that a later launch reads back, with the restore details laid
// flat beside the ad's own.
void AdInProgressMarker::Record::Describe(Fields& f) {
    f("launch", LaunchId);
    f("pid", Pid);
    f("format", Format);
    f("placement", Placement);
    f("started", StartedUtcMs);
    f("version", AppVersion);
    f("kind", Restore.Kind);
    f("key", Restore.Key);
    f("amount", Restore.Amount);
    f("rewarded", Rewarded);
    f("rewardedAt", RewardedUtcMs);
}

AdInProgressMarker::AdInProgressMarker() : _launchId(NewLaunchId()) {}

void AdInProgressMarker::Initialize() {
    // The flag is set before the read, so a failed attempt is not repeated.
    if (std::exchange(_loaded, true)) return;
    try {
        const std::optional<std::string> text = Files::Read(Files::DataPath(FileName));
        if (!text) return;
        // Runs on every way out from here, including a blank text or a parse error. `_previous` is
        // still unset then, so an unusable file is deleted.
        const ScopeExit removed([this] {
            if (!_previous || !_previous->IsRestorable()) RemoveFile();
        });
        if (Strings::IsBlank(*text)) return;
        Record record = FromJsonText<Record>(*text);
        // Only an earlier launch's ad can have ended it.
        if (record.LaunchId == _launchId) return;
        _previous = std::move(record);
        Log::Info("[AdInProgress] An earlier launch ended during the {} '{}' (rewarded={}, restore='{}').",
                  _previous->Format, _previous->Placement, _previous->Rewarded ? "True" : "False",
                  _previous->Restore.Kind);
    } catch (const std::exception& error) {
        Log::Warning("[AdInProgress] Could not read the previous marker: {}", error.what());
    }
}

const std::optional<AdInProgressMarker::Record>& AdInProgressMarker::Previous() {
    Initialize();
    return _previous;
}

std::optional<AdInProgressMarker::Record> AdInProgressMarker::TakeRestorable() {
    if (!HasRestorable()) return std::nullopt;
    _taken = true;
    return _previous;
}

void AdInProgressMarker::Begin(std::string format, std::string placement, std::optional<RvRestoreInfo> restore) {
    // The earlier record must be in memory before `Write` replaces the file.
    Initialize();
    _current = Record{_launchId,
                      getpid(),
                      std::move(format),
                      std::move(placement),
                      DateTime::UtcNow().ToUnixMilliseconds(),
                      Application::Version(),
                      restore.value_or(RvRestoreInfo{})};
    Write();
}

void AdInProgressMarker::MarkRewarded() {
    // Interstitials earn nothing, and without a running ad there is no record to update.
    if (!_current || _current->Format != FormatRewarded) return;
    _current->Rewarded = true;
    _current->RewardedUtcMs = DateTime::UtcNow().ToUnixMilliseconds();
    // Must come before the kill below, or the next launch would find no reward to restore.
    Write();
    if (std::exchange(KillOnNextReward, false)) AppKiller::KillNow("the rewarded video's reward");
}

void AdInProgressMarker::ForgetRestored() {
    // An ad of this launch has written over it already.
    if (_taken && !_current) RemoveFile();
}

void AdInProgressMarker::End() {
    // Without an ad of this launch the file is left alone, as it may still hold an earlier reward
    // waiting to be restored.
    if (std::exchange(_current, std::nullopt)) RemoveFile();
}

void AdInProgressMarker::RemoveFile() const {
    // A file that is already gone is not an error here: `remove` just returns false.
    std::error_code error;
    std::filesystem::remove(Files::DataPath(FileName), error);
    if (error) Log::Warning("[AdInProgress] Could not delete the marker: {}", error.message());
}

// `_current` must be set, as both callers ensure.
void AdInProgressMarker::Write() const {
    try {
        Files::Write(Files::DataPath(FileName), ToJsonText(*_current));
    } catch (const std::exception&) {
        // The ad plays all the same; only its recovery after a crash is lost.
    }
}

} // namespace Vostrelin
