#pragma once

#include "engine/content/ContentHandle.h"
#include "game/common/Game.h"

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

namespace Vostrelin {

/// Shows sprites whose pictures are on-demand content in one image. The image is hidden until the first one has
/// arrived; a newer `Show` drops what an older one still waits for, and each load is released exactly once: the
/// shown one when another replaces it or on `Dispose`, any other as soon as it completes.
class OnDemandSprite {
public:
    OnDemandSprite();
    ~OnDemandSprite() { Dispose(); }
    OnDemandSprite(const OnDemandSprite&) = delete;
    OnDemandSprite& operator=(const OnDemandSprite&) = delete;

    /// Does nothing for a sprite that names no document; a failed load is a warning, and the image shows what it
    /// showed before.
    void Show(Image& target, const Sprite& reference);
    /// Enables the image again when this object hid it.
    void Reveal(Image& target);
    /// Later calls do nothing, and loads still running are released when they end.
    void Dispose();

private:
    struct State;
    static Task<> AwaitLoad(std::shared_ptr<State> state, int request, Ref<Image> target, Sprite reference,
                            ContentHandle handle);

    std::shared_ptr<State> _state;
};

/// The `OnDemandSprite` of an image's node, which it disposes of with the node.
class OnDemandImage final : public Component {
public:
    /// Adds the component to the image's node when it has none.
    static void Show(Image* image, const Sprite& reference);

private:
    void OnDestroy() override { _sprite.Dispose(); }

    OnDemandSprite _sprite;
};

} // namespace Vostrelin
