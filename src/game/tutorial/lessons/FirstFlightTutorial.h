#pragma once

#include "game/common/Game.h"
#include "game/tutorial/lessons/FirstFlightRail.h"

namespace Vostrelin {

class Giant;
class LevelController;
class LevelHolder;
class MobileJoystick;
class PigController;
struct FirstFlightConfig;

/// The very first launch: a winged pig rides a rail until the giant's carrot knocks it into a trough, and it returns
/// to the slingshot without its wings.
class FirstFlightTutorial final : public Object {
public:
    /// Null unless the flight is due and the loaded city can stage it.
    static std::shared_ptr<FirstFlightTutorial> TryCreate(Container& services);
    FirstFlightTutorial(Container& services, const FirstFlightConfig& config, Giant& boss);

    /// Before the launch state is entered.
    void Prepare();
    /// Ends on the slingshot with the tutorial completed, even when the script fails; or, when the city is unloaded
    /// meanwhile, with the pig given back to the player and the tutorial still due.
    Task<> RunAsync(CancellationToken ct = {});

private:
    Task<> PlayAsync(CancellationToken ct);
    Task<> ReturnToSlingshotAsync();
    /// For a city that was unloaded before the flight ended.
    Task<> GiveUpAsync();
    Task<> GoToLaunchAsync();
    void SetUpSlingshot(bool scripted) const;

    // FirstFlightTutorialRail.cpp
    Task<> FlyRailAsync(CancellationToken ct);
    void LayRail();
    void Steer(float dt);
    float ShotSpeed(float ownShot) const;
    FirstFlightRail::Place PlaceAt(float distance) const;
    /// At the present speed and offset.
    FirstFlightRail::Place PredictPig(float seconds) const;
    static Vector3 Right(Vector3 tangent);

    // FirstFlightTutorialGiant.cpp
    void StageBoss() const;
    void ReleaseBoss() const;
    /// Ends as the carrot strikes.
    Task<> PlayGiantSceneAsync(CancellationToken ct);
    Task<> ThrowCarrotAsync(CancellationToken ct);
    void SpawnCarrot();
    Task<> FlyCarrotAsync(FirstFlightRail::Place target, CancellationToken ct);
    void DropCarrot() const;

    // FirstFlightTutorialFall.cpp
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    Task<> DropIntoTroughAsync(CancellationToken ct);
    Pose FindLanding(Vector3 start, Vector3 forward) const;
    /// Moves `rim` up to the trough's top, and gives the point at which the body comes to lie.
    Vector3 PlaceTrough(Pose& rim);

    // The close-up camera, likewise.
    /// Without a blend. An empty pose gives the view back to the game.
    Task<> CutToAsync(std::optional<Pose> view);
    /// No change of camera blends until the result goes out of scope.
    static std::shared_ptr<void> ForbidBlends();
    static Pose Aim(Vector3 position, Vector3 lookAt) { return {position, LookRotation(lookAt - position)}; }
    static Vector3 Flat(Vector3 direction);

    Container& _services;
    const FirstFlightConfig& _config;
    LevelController& _levels;
    MobileJoystick& _joystick;
    Ref<LevelHolder> _level;
    Ref<PigController> _pig;
    Ref<Giant> _boss;
    Ref<Node> _camera;
    Ref<Node> _carrot;
    Ref<Node> _trough;
    /// Where the carrot goes after the hit.
    Vector3 _glance{0};

    // The script sets the flags; the rail flight runs beside it, once a physics step.
    std::optional<FirstFlightRail> _rail;
    float _distance = 0;
    float _speed = 0;
    Vector2 _offset{0};
    Vector2 _offsetVelocity{0};
    bool _inputLocked = false;
    bool _offsetFrozen = false;
    bool _knocked = false;
};

} // namespace Vostrelin
