#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class PreloaderView;

/// The root of the loading screen: brings it up, over the boot splash if that still shows, and takes it down.
class PreloaderController : public Component {
public:
    PreloaderView& View() const { return *_view; }

    void Show();
    void TweenToFullAndHide(float duration, std::function<void()> onComplete);

    void Describe(Fields& f) override;

private:
    Ref<PreloaderView> _view;
};

} // namespace Vostrelin
