/*
 * Reconciles the device's records with the backend's, at start-up or later, and holds the
 * developer tools for trying it out. A pull brings the server's texts; each is validated, hashed
 * and compared with the local text and the last synced hash, and the outcome is a mark, a replaced
 * preference or a record left for the next push. Start-up has to run first, since it sets the
 * configuration and the key list that the rest works from. Only a pull at start-up may replace
 * local records; a later one leaves them as they are.
 */
#include "game/backend/cloud/CloudSaveService.h"

#include "engine/core/Enum.h"
#include "engine/core/LogHush.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "game/backend/cloud/CloudSaveKeys.h"
#include "game/common/Collections.h"
#include "game/saving/PrefsHooks.h"
#include "game/saving/RazUvorOziz.h"

namespace Vostrelin {
namespace {

constexpr char OverrideKey[] = "cheat_cloud_save_mode";

using CloudSaveReconciler::HashOf;

// Whole milliseconds, the fraction cut off: 1.5 seconds gives 1500.
int64_t MillisecondsSince(double startSeconds) {
    return static_cast<int64_t>((Time::RealtimeSinceStartup() - startSeconds) * 1000);
}

// A text that even its owner could not repair counts as absent, so it is never pushed over the
// server's copy.
std::optional<std::string> ValidLocalText(const std::string& key) {
    std::string text = Preferences::GetString(key);
    return CloudSaveKeys::IsValid(key, text, true) ? std::optional(std::move(text)) : std::nullopt;
}

/// As the owner reads it, a field that cannot be read keeping its default; what it repairs is told when the owner does.
RazUvorOziz ReadProgress(const std::string& text) {
    const Log::Hush hush;
    RazUvorOziz progress;
    PopulateSalvaging(progress, ParseJson(text, CloudSaveKeys::Progress), JsonForm::FieldBased,
                      CloudSaveKeys::Progress);
    return progress;
}

} // namespace

// Sets up the launch according to the mode. Pushing is allowed at once in local mode, but in
// PlayFab mode only after a good pull; otherwise the device could overwrite newer server records
// that it has not seen.
Task<> CloudSaveService::RunBootAsync(CloudSaveRemoteConfig config, std::set<std::string> earlyReads,
                                      CancellationToken ct) {
    _config = std::move(config);
    _keys = CloudSaveKeys::All();
    // An excluded key leaves the list here, and with it every pull, comparison and wipe.
    std::erase_if(_keys, [this](const std::string& key) { return _config.IsExcluded(key); });
    _lastBoot = {.Mode = _config.Mode()};

    switch (Mode()) {
    case CloudSaveMode::Disabled: _lastBoot.Result = "disabled"; break;
    case CloudSaveMode::Local:
        BeginStats();
        // No boot event yet: ReconcileNowAsync sends it after its first good pull, and until then
        // the report stays "deferred".
        _pushAllowed = _needsLateReconcile = true;
        co_return;
    case CloudSaveMode::PlayFab:
        BeginStats();
        _lastBoot.Result = co_await PullAtBootAsync(std::move(earlyReads), ct);
        _pushAllowed = _lastBoot.Result == "ok";
        // After a timeout or an error, pushing stays blocked until a later reconcile succeeds.
        _needsLateReconcile = !_pushAllowed;
        break;
    }
    _analytics.Boot(_lastBoot);
}

// The previous counters are taken and sent before the new ones replace them, and an empty set is
// not worth an event. The new set is saved at once, with the mode and interval it was counted
// under.
void CloudSaveService::BeginStats() {
    if (const std::optional<CloudSaveStats> previous = _stats.TakePrevious(); previous && !previous->IsEmpty())
        _analytics.Stats(*previous);
    _stats.Current() = CloudSaveStats{.IntervalSec = _config.PushIntervalSecClamped(),
                                      .Mode = Strings::ToLower(EnumName(Mode())),
                                      .LaunchVersion = Application::Version()};
    _stats.Save();
}

// Gives back the result for the boot report: "ok", "timeout" or "error". Cancellation by the
// caller is thrown on and is not reported as a timeout.
Task<std::string> CloudSaveService::PullAtBootAsync(std::set<std::string> earlyReads, CancellationToken ct) {
    const double start = Time::RealtimeSinceStartup();
    auto budget = CancellationSource::Linked({ct});
    // The wait is held between 1 and 10 seconds: a configured 0.5 waits 1, and 30 waits 10.
    budget.CancelAfter(_config.BootWaitSecClamped());
    // Settled keeps a failure or cancellation in the outcome instead of throwing it here, so that
    // the timer can be ended first.
    const auto outcome = co_await _backend.PullAsync(_keys, std::nullopt, budget.Token()).Settled();
    budget.Cancel(); // ends the budget's timer, which would otherwise run on for the rest of its wait
    // Both the caller and the budget cancel the same pull. The caller is checked first, so what
    // remains below is the budget running out.
    ct.ThrowIfCancelled();
    // A pull that failed unexpectedly was not timed: its report keeps no duration.
    if (!outcome.Failed()) _lastBoot.Ms = MillisecondsSince(start);
    if (outcome.WasCancelled()) co_return "timeout";

    try {
        // An unexpected failure of the pull is thrown again here and logged below, and the launch
        // goes on with "error".
        const CloudPullResult pull = outcome.Value();
        if (pull.Status == BackendCallStatus::Ok) {
            ApplyPull(pull, &earlyReads, _lastBoot);
            co_return "ok";
        }
        _analytics.Error("boot", pull.Status);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    co_return "error";
}

// False means only that the pull failed and is worth another try. With the cloud save disabled or
// suspended there is nothing to do, and that counts as done.
Task<bool> CloudSaveService::ReconcileNowAsync(CancellationToken ct) {
    if (Mode() == CloudSaveMode::Disabled || _suspended) co_return true;
    const double start = Time::RealtimeSinceStartup();
    const CloudPullResult pull = co_await _backend.PullAsync(_keys, std::nullopt, ct);
    // Checked again, because an account deletion may have suspended the service during the wait.
    if (_suspended) co_return true;
    if (pull.Status != BackendCallStatus::Ok) {
        _analytics.Error("pull", pull.Status);
        co_return false;
    }

    CloudSaveBootReport report{.Mode = Mode(), .Result = "ok", .Ms = MillisecondsSince(start)};
    ApplyPull(pull, nullptr, report);
    _pushAllowed = true;
    // The flag is cleared by the first good pull in either mode, but only local mode still owes
    // its boot event; PlayFab mode sends one from RunBootAsync.
    if (std::exchange(_needsLateReconcile, false) && Mode() == CloudSaveMode::Local) {
        _lastBoot = report;
        _analytics.Boot(report);
    }
    co_return true;
}

// Settles each record in turn and counts the outcomes in the report. A null earlyReads marks a
// pull after start-up, when TakeServer replaces nothing. The marks gathered in the loop reach the
// disk in the one save after it.
void CloudSaveService::ApplyPull(const CloudPullResult& pull, const std::set<std::string>* earlyReads,
                                 CloudSaveBootReport& report) {
    std::vector<std::string> mismatches;
    // A pulled 12 against a seen 15 is older. If either is -1 the answer is no.
    const bool older = CloudSaveReconciler::IsOlder(pull.DataVersion, _meta.Meta().DataVersion);
    if (older)
        Log::Warning("[CloudSave] The server's data version {} is older than {}, which this device has seen: it was "
                     "restored from a backup, or reset. Its records replace none here; the local ones are pushed.",
                     pull.DataVersion, _meta.Meta().DataVersion);
    const std::set<std::string> reset = PrefsHooks::ResetKeys();
    for (const std::string& key : _keys) {
        if (pull.Values.contains(key)) ++report.Pulled;
        // A record that was reset for damage is no newer state: it stands back for the server's copy.
        const bool wasReset = reset.contains(key);
        const std::optional<std::string> local = wasReset ? std::nullopt : ValidLocalText(key);
        // A damaged server copy becomes absent here, though it still counts as pulled.
        const std::optional<std::string> server = ValidServerText(pull, key);
        if (wasReset && (!server || HashOf(server) == HashOf(ValidLocalText(key)))) PrefsHooks::ForgetReset(key);
        // This device's own write, whose answer was lost.
        if (server && _meta.WasSent(key, HashOf(server))) _meta.MarkSynced(key, *server);

        // Read only after the mark above. Say the last hash is A, B was sent without an answer,
        // and the device now holds C. With the server at B, last becomes B and C is pushed; had
        // last stayed A, B would look like a foreign change and replace C.
        const CloudSaveHash last = _meta.HashOf(key);
        // Only reported, because local mode never takes the server's copy.
        if (Mode() == CloudSaveMode::Local &&
            CloudSaveReconciler::IsMirrorMismatch(HashOf(local), HashOf(server), last))
            mismatches.push_back(key);

        switch (CloudSaveReconciler::Decide(Mode(), HashOf(local), HashOf(server), last, older)) {
        case CloudSaveDecision::Nothing: break;
        case CloudSaveDecision::InSync: _meta.MarkSynced(key, server.value()); break;
        case CloudSaveDecision::PushLocal:
            ++report.LocalWon;
            // The server lost the record, or changed it in local mode: it is written again by the next push.
            if (!CloudSaveReconciler::IsDirty(HashOf(local), last)) _meta.Forget(key);
            break;
        case CloudSaveDecision::TakeServer:
            // A refused record counts for neither side, and its last hash stays, so the next pull
            // meets the same difference again.
            if (!TakeServer(key, local, server.value(), earlyReads)) break;
            ++report.ServerWon;
            if (wasReset) PrefsHooks::ForgetReset(key);
            break;
        }
    }
    _meta.Save(older ? -1 : pull.DataVersion); // the push that follows records the server's new version
    if (!mismatches.empty()) _analytics.Mismatch(mismatches);
}

// Held to the strict check, with no allowance for repairs. A copy that fails is reported and then
// treated as absent, so a valid local record wins over it.
std::optional<std::string> CloudSaveService::ValidServerText(const CloudPullResult& pull, const std::string& key) {
    const std::string* text = pull.Values.Find(key);
    if (!text) return std::nullopt;
    if (CloudSaveKeys::IsValid(key, *text)) return *text;
    _analytics.Error("pull", key, "invalid_json");
    return std::nullopt;
}

// Writes the server's text into the preferences, unless the game may already be using the old one.
// At start-up a key outside earlyReads is simply written. One inside it needs a reloader, or its
// owner would go on with the old state. A refused key is noted in _frozen and its stored text
// stays.
bool CloudSaveService::TakeServer(const std::string& key, const std::optional<std::string>& local,
                                  const std::string& server, const std::set<std::string>* earlyReads) {
    const bool wasRead = earlyReads && earlyReads->contains(key);
    if (!earlyReads || (wasRead && !_reloaders.contains(key))) {
        _frozen.insert(key);
        if (wasRead) _analytics.Error("boot", key, "early_read");
        return false;
    }
    // A stored text that the game cannot read is kept aside before the server's copy takes its place.
    if (const std::string stored = Preferences::GetString(key);
        !local && !stored.empty() && !CloudSaveKeys::IsValid(key, stored, true))
        PrefsHooks::NoteReplaced(key, stored);
    // NormalizeLevel has to run before MarkSynced below, which overwrites the synced level pair
    // that it compares with. Without a local record there is no device level to start from, and
    // the text goes in unchanged.
    Preferences::SetString(key, key == CloudSaveKeys::Progress && local ? NormalizeLevel(*local, server) : server);
    // The text as it was pulled, so that a normalised record is dirty and goes back to the server.
    _meta.MarkSynced(key, server);
    // Called last, so that the owner reads the text just stored.
    if (wasRead) _reloaders.at(key)();
    return true;
}

// Completes a level change made on the server, so that the rest of the progress record fits the
// new level. The last synced pair is the base, or the device's own if none was ever synced.
std::string CloudSaveService::NormalizeLevel(const std::string& localJson, const std::string& serverJson) {
    const LevelPair device = LevelPair::Of(ReadProgress(localJson));
    const LevelPair base = _meta.Meta().SyncedLevel.value_or(device);
    RazUvorOziz record = ReadProgress(serverJson);
    const LevelPair edited = LevelPair::Of(record);
    const std::optional<int> target = LevelJump::TargetLevelId(base, edited);
    // The untouched text keeps the hash that TakeServer marks as synced, so the record is not
    // pushed back.
    if (!target || _levels.CityCount() < 1) return serverJson;

    LevelJump::ApplyServerEdit(record, *target, base.Economy, _levels.CityCount(), _levels.ChapterRewardKey(*target),
                               _levels.BaselineIncomeBase(*target));
    // Names the field that was edited: with base Economy 12 and edited 20 it is
    // "economyLevelIndex", and with 12 in both it is "currentLevel".
    _analytics.LevelFix(device.Economy, *target, base.Economy == edited.Economy ? "currentLevel" : "economyLevelIndex");
    return ToJsonText(record, JsonForm::FieldBased);
}

std::string CloudSaveService::DevDescribe() const {
    const auto joined = [](const std::set<std::string>& keys) {
        return keys.empty() ? std::string("-") : Strings::Join(std::vector(keys.begin(), keys.end()), ", ");
    };
    const std::string override = CloudSaveDevMode::Override();
    const std::optional<CloudSaveStats>& stats = _stats.Current();
    // Carries its own line break, so without counters the whole line drops out.
    const std::string counted =
        !stats ? std::string()
               : fmt::format("stats: boot {}, timer {}, pause {} (skipped {}), purchase {}, requests {}, units {}\n",
                             stats->PushesBoot, stats->PushesTimer, stats->PushesPause, stats->PausesSkipped,
                             stats->PushesPurchase, stats->Requests, stats->WriteUnits);
    return fmt::format("Cloud save: {}, boot {} ({} ms, server won {}, local won {})\npushes {}{}, last push {}\n"
                       "dirty {}, data version {}\n{}frozen: {}\nrejected: {}\ndev mode override: {}",
                       EnumName(Mode()), _lastBoot.Result, _lastBoot.Ms, _lastBoot.ServerWon, _lastBoot.LocalWon,
                       _pushAllowed ? "allowed" : "blocked", _suspended ? ", suspended" : "",
                       _lastPushUtc ? _lastPushUtc->ToString("HH:mm:ss") + " UTC" : std::string("-"),
                       DirtyKeys().size(), _meta.Meta().DataVersion, counted, joined(_frozen), joined(_rejected),
                       override.empty() ? "-" : override);
}

// Pushes without marking the value as sent or synced, so that the next pull sees it as a change
// made elsewhere.
Task<bool> CloudSaveService::WriteAsOperatorAsync(std::string key, std::string value, CancellationToken ct) {
    UserDataValues values;
    values[key] = std::move(value);
    co_return (co_await _backend.PushAsync(std::move(values), ct)).Status == BackendCallStatus::Ok;
}

Task<bool> CloudSaveService::DevSimulateOperatorLevelEditAsync(int levelId, CancellationToken ct) {
    const std::string text = Preferences::GetString(CloudSaveKeys::Progress);
    if (text.empty()) co_return false;
    RazUvorOziz progress = ReadProgress(text);
    // Only this field changes, so the record reaches the next pull with its two level fields
    // edited unevenly, which is the case NormalizeLevel handles.
    progress.economyLevelIndex = levelId;
    co_return co_await WriteAsOperatorAsync(CloudSaveKeys::Progress, ToJsonText(progress, JsonForm::FieldBased), ct);
}

Task<bool> CloudSaveService::DevSimulateOperatorCoinsEditAsync(double coins, CancellationToken ct) {
    constexpr char CurrencyKey[] = "Currency";
    const std::string text = Preferences::GetString(CurrencyKey);
    Json currency = text.empty() ? Json::object() : ParseJson(text, CurrencyKey);
    // Checked before anything is indexed by name, which works only on objects. An absent
    // "Balances" is fine and is created below.
    if (!currency.is_object() || (currency.contains("Balances") && !currency["Balances"].is_object()))
        throw JsonError(fmt::format("{}: the balances are not a JSON object", CurrencyKey));
    if (!currency.contains("Balances")) currency["Balances"] = Json::object();
    currency["Balances"]["Coins"] = coins;
    co_return co_await WriteAsOperatorAsync(CurrencyKey, DumpJson(currency), ct);
}

// Removes the records in slices of at most ten: 23 keys go as 10, 10 and 3. The first failure
// stops the loop with the local marks untouched; they are cleared only once every slice is gone.
Task<bool> CloudSaveService::DevWipeServerAsync(CancellationToken ct) {
    constexpr size_t KeysPerRemoval = 10;
    for (size_t from = 0; from < _keys.size(); from += KeysPerRemoval) {
        const auto first = _keys.begin() + static_cast<std::ptrdiff_t>(from);
        std::vector<std::string> slice(
            first, first + static_cast<std::ptrdiff_t>(std::min(KeysPerRemoval, _keys.size() - from)));
        if ((co_await _backend.RemoveAsync(std::move(slice), ct)).Status != BackendCallStatus::Ok) co_return false;
    }
    // Without hashes every local record counts as changed, and with the version unknown a server
    // that starts again from a low number is not taken for an old backup.
    _meta.ClearHashes();
    _meta.SaveWithUnknownVersion();
    _frozen.clear();
    _rejected.clear();
    co_return true;
}

std::string CloudSaveDevMode::Override() {
    return Preferences::GetString(OverrideKey);
}

void CloudSaveDevMode::SetOverride(std::string_view mode) {
    Preferences::SetString(OverrideKey, mode);
}

// Any mode but "disabled" switches the cloud save on, even where the configuration has it off. The
// text becomes the source, and Mode() reads whatever is not "playfab" as local.
CloudSaveRemoteConfig CloudSaveDevMode::Apply(CloudSaveRemoteConfig config, std::string_view mode) {
    if (mode.empty()) return config;
    config.Enabled = mode != "disabled";
    if (config.Enabled) config.Source = std::string(mode);
    return config;
}

} // namespace Vostrelin
