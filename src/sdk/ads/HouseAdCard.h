#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"

namespace Sdk {

/// The view of a full-screen house ad: one of its creatives, a countdown and a close button.
class HouseAdCard final : public Engine::Component {
public:
    void Begin(int creative, float seconds, bool rewarded);
    void ShowEarned();
    bool IsClosed() const { return _closed; }

    void Describe(Engine::Fields& f) override;

private:
    void Update() override;

    Engine::Ref<Engine::Node> _creatives;
    Engine::Ref<Engine::Text> _countdown;
    Engine::Ref<Engine::Text> _note;
    Engine::Ref<Engine::Image> _progress;
    Engine::Ref<Engine::Button> _closeButton;
    float _startTime = 0;
    float _seconds = 1;
    bool _closed = false;
};

} // namespace Sdk
