#pragma once

#include "engine/animation/Tween.h"
#include "game/common/Game.h"

namespace Engine {
class Button;
class CanvasGroup;
class Slider;
class Text;
} // namespace Engine

namespace Vostrelin {

/// The loading screen's bar, user id and version. It animates in real time.
class PreloaderView : public Component {
public:
    void SetProgressImmediate(float progress);
    /// The bar never moves back.
    void TweenProgress(float progress, float duration);
    void TweenToFull(float duration, Tween::Callback onComplete);

    void ShowImmediate();
    void FadeIn();
    void FadeOut(Tween::Callback onComplete);

    void SetUserInfo(const std::string& userId, const std::string& version);

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    Tween MoveBar(float progress, float duration);
    void CopyUserId();

    Ref<CanvasGroup> _canvasGroup;
    Ref<Slider> _progressBar;
    float _fadeDuration = 0.25f;
    Ref<Text> _userIdText;
    Ref<Text> _versionText;
    Ref<Button> _copyUserIdButton;

    Tween _progressTween;
    float _currentTarget = 0;
    std::string _userId;
};

} // namespace Vostrelin
