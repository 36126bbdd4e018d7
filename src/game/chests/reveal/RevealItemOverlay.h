#pragma once

#include "game/common/Game.h"

namespace Engine {
class Camera;
}

namespace Vostrelin {

/// Draws one layer over the whole interface, as another camera sees it.
class RevealItemOverlay final : public Component {
public:
    /// Follows that camera until hidden.
    void Show(Camera& syncSource);
    void Hide();
    /// The layer it draws: put the item on it.
    int ItemLayer() const { return _itemLayer; }

    void Describe(Fields& f) override { f("_itemLayer", _itemLayer); }

private:
    void OnCreate() override;
    void LateUpdate() override;
    void Sync();

    int _itemLayer = 31;
    Ref<Camera> _renderCam;
    Ref<Camera> _syncSource;
};

} // namespace Vostrelin
