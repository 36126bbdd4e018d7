#pragma once

#include "game/common/Game.h"

namespace Engine {
class Button;
class Image;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class CheatUtility;
class DevPanelBuilder;

/// The entry to the developer panel: an invisible square in the top right corner that opens it when a tap there
/// reaches no control of the game beside it, above any popup, and the panel's toggle input. With the game started
/// without developer features it switches itself off, and nothing opens the panel.
class DevCanvas final : public Component {
public:
    DevCanvas();
    ~DevCanvas() override;

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void Update() override;
    bool TakenByControl(Vector2 point) const;
    void HandleTap();
    Task<> FlashAsync();

    static constexpr int RequiredTaps = 1;

    Ref<UiRect> _corner;
    Ref<Image> _image;
    Injected<CheatUtility> _cheats{*this};
    std::unique_ptr<DevPanelBuilder> _devPanelBuilder;
    int _tapCount = 0;
    float _lastTapTime = 0;
    CancellationSource _flash;
};

/// A second entry placed in the scene: hidden from the start, it builds the panel through a list of its own.
class CheatsButton final : public Component {
public:
    CheatsButton();
    ~CheatsButton() override;

    void Describe(Fields& f) override;
    void OpenDevPanel();

private:
    void Construct() override;
    void Start() override;

    Ref<Button> _button;
    Injected<CheatUtility> _cheats{*this};
    std::unique_ptr<DevPanelBuilder> _devPanelBuilder;
};

} // namespace Vostrelin
