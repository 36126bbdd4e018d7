#include "game/backend/content/OnDemandImage.h"

#include "engine/content/OnDemandContent.h"
#include "engine/ui/Image.h"
#include "engine/ui/sprites/SpriteLibrary.h"

namespace Vostrelin {

REGISTER_COMPONENT(OnDemandImage);

/// Shared with the loads that are still running, which may outlive the object.
struct OnDemandSprite::State {
    ContentHandle shown;
    std::string shownKey;
    int request = 0;
    bool disposed = false;
    bool hidden = false;
};

OnDemandSprite::OnDemandSprite() : _state(std::make_shared<State>()) {}

void OnDemandSprite::Show(Image& target, const Sprite& reference) {
    State& state = *_state;
    const std::optional<std::string> key = SpriteLibrary::DocumentOf(reference.Name());
    if (state.disposed || !key) return;
    const int request = ++state.request;
    if (state.shown.IsValid() && state.shownKey == *key) {
        target.SetSprite(reference);
        return Reveal(target);
    }
    if (target.IsEnabled()) {
        target.SetEnabled(false);
        state.hidden = true;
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
    const bool current = !state->disposed && state->request == request && target;
    if (current && error.empty()) {
        target->SetSprite(reference);
        if (std::exchange(state->hidden, false)) target->SetEnabled(true);
        state->shown = std::move(handle); // the earlier one is released here
        state->shownKey = state->shown.Key();
        co_return;
    }
    if (!error.empty()) Log::Warning("[OnDemandSprite] '{}' did not load: {}", handle.Key(), error);
    if (current && std::exchange(state->hidden, false)) target->SetEnabled(true);
    handle.Release();
}

void OnDemandSprite::Reveal(Image& target) {
    if (std::exchange(_state->hidden, false)) target.SetEnabled(true);
}

void OnDemandSprite::Dispose() {
    if (!_state || _state->disposed) return;
    _state->disposed = true;
    ++_state->request;
    _state->shown.Release();
    _state->shownKey.clear();
}

void OnDemandImage::Show(Image* image, const Sprite& reference) {
    if (!image) return;
    image->GetNode().GetOrAdd<OnDemandImage>()._sprite.Show(*image, reference);
}

} // namespace Vostrelin
