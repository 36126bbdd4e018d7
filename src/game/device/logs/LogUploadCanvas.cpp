/*
 * Turns a run of taps, or a direct request for support, into an upload of the session log and
 * shows its progress and outcome. Remote config can change the tap count or hide the canvas. Both
 * ways in share the upload coroutine, the time of the last attempt and the last log id, which is
 * set only if that attempt succeeded. A flag keeps a second upload from starting while one runs.
 */
#include "game/device/logs/LogUploadCanvas.h"

#include "engine/animation/UiTweens.h"
#include "engine/core/ScopeExit.h"
#include "engine/platform/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/config/FallbackRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/config/SessionLogsConfig.h"
#include "game/device/logs/LogUploader.h"

namespace Vostrelin {
namespace {
// Measured from one tap to the next, not over the whole run: twelve taps 0.9 seconds apart all
// count.
constexpr double TapResetWindow = 1;
constexpr double UploadCooldownSeconds = 60;
constexpr double TransientNotificationDuration = 3;
constexpr float TransientFadeSeconds = 0.5f;
constexpr float SpinnerSpeed = 360;

} // namespace

REGISTER_COMPONENT(LogUploadCanvas);

void LogUploadCanvas::Describe(Fields& f) {
    f("_tapSquare", _tapSquare);
    f("_overlay", _overlay);
    f("_spinner", _spinner);
    f("_overlayText", _overlayText);
    f("_successPanel", _successPanel);
    f("_successText", _successText);
    f("_closeButton", _closeButton);
    f("_copyButton", _copyButton);
    f("_copyLabel", _copyLabel);
    f("_transientPanel", _transientPanel);
    f("_transientText", _transientText);
}

void LogUploadCanvas::Construct() {
    RemoteConfigLoader::ConfigsFetched().Subscribe(this, &LogUploadCanvas::OnRemoteConfigsFetched);
    _tapSquare->clicked.Subscribe(this, &LogUploadCanvas::HandleTap);
    _copyButton->clicked.Subscribe(this, &LogUploadCanvas::CopyLogInfoToClipboard);
    _closeButton->clicked.Subscribe(this, [this] { _overlay->SetActive(false); });
}

void LogUploadCanvas::Update() {
    // Unscaled time keeps the turn going while game time stands still. A quarter of a second after
    // the start, the angle is -90.
    if (_isUploading) _spinner->SetLocalEulerAngles({0, 0, -SpinnerSpeed * (Time::UnscaledNow() - _spinStart)});
}

void LogUploadCanvas::OnRemoteConfigsFetched() {
    try {
        const std::string json = FallbackRemoteConfigProvider::GetJson(RemoteConfigKeys::SessionLogs);
        if (json.empty()) return;
        const auto config = FromJsonText<SessionLogsConfig>(json);
        // A count of zero or less keeps the present one, 12 unless an earlier config changed it.
        if (config.RequiredTapsCount > 0) _requiredTaps = config.RequiredTapsCount;
        if (!config.SessionLogsCanvasEnabled) {
            Log::Info("[LogUpload] Disabled by remote config.");
            GetNode().SetActive(false);
        }
        // Needed even when the canvas was just hidden, as the uploader then disposes of the log.
        _uploader->Apply(config);
    } catch (const JsonError& error) {
        Log::Error("[LogUpload] Failed to read session_logs config: {}", error.what());
    }
}

void LogUploadCanvas::HandleTap() {
    if (_isUploading) return;
    const double now = Time::RealtimeSinceStartup();
    // The exchange stores this tap's time and hands back the previous one. After too long a gap
    // the count restarts at 1, as this tap counts itself.
    _tapCount = now - std::exchange(_lastTapTime, now) > TapResetWindow ? 1 : _tapCount + 1;
    if (_tapCount < _requiredTaps) return;

    _tapCount = 0;
    if (CooldownLeft() > 0)
        ShowTransientAsync(fmt::format("Try again in {} seconds.", std::ceil(CooldownLeft()))).Forget();
    else
        UploadLogsAsync().Forget();
}

double LogUploadCanvas::CooldownLeft() const {
    // With an attempt at 100 and the clock at 130.5, this is 29.5, which the message rounds up to
    // 30.
    return _lastUploadTime ? *_lastUploadTime + UploadCooldownSeconds - Time::RealtimeSinceStartup() : 0;
}

Task<> LogUploadCanvas::UploadLogsAsync() {
    // Set before the outcome is known, so a failed upload starts the cooldown for taps as well.
    _lastUploadTime = Time::RealtimeSinceStartup();
    _lastLogId.reset();
    _isUploading = true;
    // Clears the flag on errors too; left set, it would block further uploads.
    const ScopeExit done([this] { _isUploading = false; });
    try {
        ShowOverlay("Collecting logs...");
        // Reading the log takes a moment: the message is drawn first.
        co_await NextFrame(DestroyToken());
        std::string report = _uploader->BuildPayloadBytes();
        _overlayText->SetText("Uploading logs...");
        _lastLogId = co_await _uploader->UploadAsync(std::move(report), DestroyToken());
        ShowLogsSent();
        Log::Info("[LogUpload] Success: {}", *_lastLogId);
    } catch (const std::exception& error) {
        Log::Error("[LogUpload] Failed: {}", error.what());
        _overlay->SetActive(false);
        ShowTransientAsync("Upload Failed").Forget();
    }
}

Task<std::optional<std::string>> LogUploadCanvas::SendLogsForSupportAsync() {
    if (_isUploading) co_return std::nullopt;
    // A failed attempt left no id, so this path may retry within the cooldown, unlike a tap.
    if (CooldownLeft() > 0 && _lastLogId)
        ShowLogsSent();
    else
        co_await UploadLogsAsync();
    // Has to follow ShowLogsSent, which resets the label that copying changes to "Copied!".
    if (_lastLogId && !_lastLogId->empty()) CopyLogInfoToClipboard();
    co_return _lastLogId;
}

void LogUploadCanvas::CopyLogInfoToClipboard() {
    const std::string info =
        fmt::format("LogId: {}, UserId: {}", _lastLogId.value_or(""), _uploader->UserIdOr("unavailable"));
    Application::Current().SetClipboard(info);
    Log::Info("[LogUpload] Copied to clipboard: {}", info);
    _copyLabel->SetText("Copied!");
}

void LogUploadCanvas::ShowOverlay(const std::string& message) {
    _overlay->SetActive(true);
    _overlayText->SetText(message);
    _spinner->SetActive(!message.empty());
    // Each showing starts its turn from upright.
    _spinner->SetLocalEulerAngles({0, 0, 0});
    _spinStart = Time::UnscaledNow();
    _successPanel->SetActive(false);
}

void LogUploadCanvas::ShowLogsSent() {
    // Comes first, because ShowOverlay hides the success panel that is switched on below. The
    // empty message also turns the spinner off.
    ShowOverlay("");
    _transientPanel->GetNode().SetActive(false);
    _successText->SetText("Logs Sent\n" + _lastLogId.value_or(""));
    _copyLabel->SetText("Copy Info");
    _successPanel->SetActive(true);
}

Task<> LogUploadCanvas::ShowTransientAsync(std::string message) {
    const CancellationToken ct = _transient.Restart(DestroyToken());
    _successPanel->SetActive(false);
    _transientText->SetText(std::move(message));
    _transientPanel->GetNode().SetActive(true);
    _transientPanel->SetAlpha(1);
    co_await DelayRealtime(TransientNotificationDuration, ct);
    co_await Tweens::Fade(*_transientPanel, 0, TransientFadeSeconds).SetUnscaled().Await(ct);
    // A newer message may have taken over the panel during the fade; hiding it here would cut that
    // message short.
    ct.ThrowIfCancelled();
    _transientPanel->GetNode().SetActive(false);
}

} // namespace Vostrelin
