#pragma once

#include "engine/ui/UiComponent.h"

namespace Engine {

/// Fades, disables or lets input through everything at and under its node.
class CanvasGroup : public UiComponent {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Clamp01(alpha); }
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    bool ignoreParentGroups = false;

    /// Whether the groups at and above the node all leave it interactable.
    static bool AllowInteraction(const Node& node);

    void Describe(Fields& f) override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

} // namespace Engine
