#pragma once

#include "game/common/Game.h"

namespace Engine {
class Button;
class CanvasGroup;
class Text;
} // namespace Engine

namespace Vostrelin {
class LogUploader;

/// The face of the support log: a hidden square in the corner that sends it when tapped often enough, and the
/// messages about how that went.
class LogUploadCanvas final : public Component {
public:
    /// False when remote config has removed the feature.
    bool IsAvailable() const { return GetNode().IsActiveSelf(); }
    /// Sends the log, unless one was sent within the cooldown: that one's id is shown again. The id goes to the
    /// clipboard with the user's; nothing when an upload is running or failed.
    Task<std::optional<std::string>> SendLogsForSupportAsync();

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void Update() override;
    void OnRemoteConfigsFetched();
    void HandleTap();
    /// Not above 0 when another upload may start.
    double CooldownLeft() const;
    Task<> UploadLogsAsync();
    void CopyLogInfoToClipboard();
    void ShowOverlay(const std::string& message);
    void ShowLogsSent();
    Task<> ShowTransientAsync(std::string message);

    Ref<Button> _tapSquare;
    Ref<Node> _overlay;
    Ref<Node> _spinner;
    Ref<Text> _overlayText;
    Ref<Node> _successPanel;
    Ref<Text> _successText;
    Ref<Button> _closeButton;
    Ref<Button> _copyButton;
    Ref<Text> _copyLabel;
    Ref<CanvasGroup> _transientPanel;
    Ref<Text> _transientText;
    Injected<LogUploader> _uploader{*this};

    int _requiredTaps = 12;
    int _tapCount = 0;
    double _lastTapTime = 0;
    std::optional<double> _lastUploadTime;
    std::optional<std::string> _lastLogId;
    bool _isUploading = false;
    float _spinStart = 0; ///< unscaled seconds, when the spinner was last shown
    CancellationSource _transient;
};

} // namespace Vostrelin
