#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// On a wing variant that sits differently on some skins: shifts itself, and whatever else it names, while it is
/// worn by a skin whose name contains one of its words.
class WingVariantSkinOffset final : public Component {
public:
    struct SkinOffset {
        std::string skinNameContains = "Goat";
        Vector3 offset = VectorZero; ///< In this node's own frame.

        void Describe(Fields& f);
    };

    void Describe(Fields& f) override;

private:
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Remove(); }
    /// A variant moved under another skin is fitted to that one.
    void LateUpdate() override;

    void Refresh();
    const SkinOffset* FindMatch() const;
    void Apply(Node& node, Vector3 worldShift);
    void Remove();

    std::vector<SkinOffset> _offsets;
    std::vector<Ref<Node>> _alsoMove;

    std::vector<std::pair<Ref<Node>, Vector3>> _moved; ///< With the local shift each was given.
    const SkinOffset* _active = nullptr;
    Ref<Node> _checkedRoot;
};

} // namespace Vostrelin
