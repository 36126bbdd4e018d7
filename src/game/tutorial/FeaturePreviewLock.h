#pragma once

#include "engine/core/Color.h"
#include "game/common/Game.h"

namespace Engine {
class Text;
}

namespace Vostrelin {
class FeatureLockedMessageView;

/// Greys the widget of a feature that is still locked, and names the level that opens it.
class FeaturePreviewLock final : public Component {
public:
    /// `unlockLevel` is as the player counts. A feature that no level opens (below 1: its setting is negative, or it is
    /// unknown) names none, rather than "LEVEL 0".
    void SetLocked(bool locked, int unlockLevel, bool showLevel);
    bool IsLocked() const { return _locked; }
    /// Nothing when no level opens the feature.
    void ShowUnlockLevel();
    /// A message of the feature's own in place of the level.
    void ShowMessage(std::string text);
    void Shake();
    void Describe(Fields& f) override;

private:
    void OnDestroy() override;
    void Tint();
    bool HasUnlockLevel() const { return _unlockLevel >= 1; }
    /// Null without a template or a canvas.
    FeatureLockedMessageView* FrontMessage();

    Template _messagePrefab;
    std::vector<Ref<Node>> _lockedOnly;
    std::vector<Ref<Node>> _keptInColour;
    std::vector<Ref<Node>> _unlockedOnly;
    Ref<Text> _levelText;
    Color _lockedTextTint{0.7f, 0.7f, 0.7f, 1};

    bool _locked = false;
    int _unlockLevel = -1;
    std::vector<std::pair<Ref<Text>, Color>> _textColours;
    Ref<FeatureLockedMessageView> _message;
};

} // namespace Vostrelin
