/*
 * Puts downloaded pictures into an image so that a slow load cannot overwrite a newer choice.
 * `Show` numbers each request that names a document and starts a load, and `AwaitLoad` touches the
 * image only if that number is still the latest when the load ends. Both work on one shared
 * `State`, which lets a load finish and release its handle after the sprite object is gone.
 */
#include "game/backend/content/OnDemandImage.h"

#include "engine/content/OnDemandContent.h"
#include "engine/ui/Image.h"
#include "engine/ui/sprites/SpriteLibrary.h"

namespace Vostrelin {

REGISTER_COMPONENT(OnDemandImage);

/// Shared with the loads that are still running, which may outlive the object.
struct OnDemandSprite::State {
    ContentHandle _shown;
    std::string _shownKey;
    int _request = 0;
    bool _disposed = false;
    bool _hidden = false;
};

OnDemandSprite::OnDemandSprite() : _state(std::make_shared<State>()) {}

void OnDemandSprite::Show(Image& target, const Sprite& reference) {
    State& state = *_state;
    const std::optional<std::string> key = SpriteLibrary::DocumentOf(reference.Name());
    if (state._disposed || !key) return;
    // Raised before the check for the shown document, so going back to that picture also outdates
    // a load still running for another one.
    const int request = ++state._request;
    if (state._shown.IsValid() && state._shownKey == *key) {
        target.SetSprite(reference);
        return Reveal(target);
    }
    if (target.IsEnabled()) {
        // `_hidden` is set only when the image was enabled, so an image that other code has
        // switched off is not switched on later.
        target.SetEnabled(false);
        state._hidden = true;
    }
    AwaitLoad(_state, request, Ref<Image>(&target), reference, OnDemandContent::Current().Load(*key)).Forget();
}

Task<> OnDemandSprite::AwaitLoad(std::shared_ptr<State> state, int request, Ref<Image> target, Sprite reference,
                                 ContentHandle handle) {
    std::string error;
    try {
        co_await handle.Completion();
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    const bool current = !state->_disposed && state->_request == request && target;
    if (current && error.empty()) {
        target->SetSprite(reference);
        if (std::exchange(state->_hidden, false)) target->SetEnabled(true);
        state->_shown = std::move(handle); // the earlier one is released here
        state->_shownKey = state->_shown.Key();
        co_return;
    }
    if (!error.empty()) Log::Warning("[OnDemandSprite] '{}' did not load: {}", handle.Key(), error);
    // An outdated load leaves `_hidden` alone, because the newer request still needs it to reveal
    // the image.
    if (current && std::exchange(state->_hidden, false)) target->SetEnabled(true);
    handle.Release();
}

void OnDemandSprite::Reveal(Image& target) {
    if (std::exchange(_state->_hidden, false)) target.SetEnabled(true);
}

void OnDemandSprite::Dispose() {
    if (!_state || _state->_disposed) return;
    _state->_disposed = true;
    ++_state->_request;
    _state->_shown.Release();
    _state->_shownKey.clear();
}

void OnDemandImage::Show(Image* image, const Sprite& reference) {
    if (!image) return;
    image->GetNode().GetOrAdd<OnDemandImage>()._sprite.Show(*image, reference);
}

} // namespace Vostrelin
