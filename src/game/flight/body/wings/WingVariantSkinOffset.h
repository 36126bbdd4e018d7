#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Shifts a wing variant on the skins that it would not fit otherwise.
class WingVariantSkinOffset final : public Component {
public:
    void Describe(Fields& f) override;

private:
    struct SkinOffset {
        std::string skinNameContains = "Goat";
        Vector3 offset = VectorZero;

        void Describe(Fields& f);
    };
    struct Shift {
        Ref<Node> node;
        Vector3 local;
    };

    void OnEnable() override { Refresh(); }
    void OnDisable() override { Remove(); }
    void LateUpdate() override;
    void Refresh();
    const SkinOffset* FindMatch() const;
    void Apply(Node& node, Vector3 worldDelta);
    void Remove();

    std::vector<SkinOffset> _offsets;
    std::vector<Ref<Node>> _alsoMove;
    std::vector<Shift> _moved;
    Ref<Node> _checkedRoot;
};

} // namespace Vostrelin
