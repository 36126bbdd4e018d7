#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Text.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The flight screen's bonus call-out: a label that pops in over a line of coins.
class NearCrashText : public Component {
public:
    /// Pops in, counts the coins up, and leaves.
    void Show(const std::string& label, uint64_t coins);
    /// Pops in and stays until `HideAnimated`.
    void ShowAndHold(const std::string& label);
    void UpdateCoins(uint64_t coins);
    void HideAnimated();

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    TweenSequence Restart();
    TweenSequence PopIn(const std::string& label);
    void AppendExit(const TweenSequence& sequence);
    void WriteCoins(uint64_t coins);

    Ref<Text> _text;
    Ref<Text> _coinsText;
    float _scaleIn = 1.3f;
    float _inDuration = 0.2f;
    float _holdDuration = 2;
    float _outDuration = 0.3f;
    TweenSequence _sequence;
};

} // namespace Vostrelin
