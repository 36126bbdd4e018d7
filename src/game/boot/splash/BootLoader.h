#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class BootSplash;

/// The two earliest moments of start-up, in seconds since it began; negative until reached.
struct BootTimeline {
    double BootSceneSec = -1;
    double MainSceneLoadedSec = -1;

    void MarkBootScene() { BootSceneSec = Time::RealtimeSinceStartup(); }
    void MarkMainSceneLoaded() { MainSceneLoadedSec = Time::RealtimeSinceStartup(); }
    /// False when the game started in its main scene, as a test may.
    bool HasBootScene() const { return BootSceneSec >= 0; }
};

/// The boot scene's one job: let the splash be drawn, then load the main scene and build its services.
class BootLoader : public Component {
public:
    void Describe(Fields& f) override;

private:
    void Construct() override;
    Task<> LoadMainSceneAsync();

    Ref<BootSplash> _splash;
    std::string _mainSceneName = "MainScene";
    Injected<BootTimeline> _timeline{*this};
};

} // namespace Vostrelin
