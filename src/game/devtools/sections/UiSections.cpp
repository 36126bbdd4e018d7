/*
 * Builds the UI, Camera, Flight Presets & Economy and Crash sections of the debug menu. The camera
 * tools find a game state's virtual camera through CameraOf and write to it on a press, while the
 * number rows edit poses held by the builder. The house shot is separate: it picks a target near
 * the pig, frames it from its bounds and triggers a camera made for that one shot. The config
 * switches store their choice first and then have the upgrades reload.
 */
#include "engine/animation/cameras/VirtualCamera.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/points/CameraPoint.h"
#include "game/common/scene/TransformExtensions.h"
#include "game/config/FallbackConfig.h"
#include "game/config/TestRemoteConfigKey.h"
#include "game/device/logs/LogUploadCanvas.h"
#include "game/devtools/sections/Sections.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/hazards/destruction/DestroyableCameraPoint.h"
#include "game/hazards/destruction/DestroyableObject.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/screens/lobby/LobbyScreen.h"
#include "game/ui/fragments/FragmentService.h"

#include <csignal>

namespace Vostrelin {

// The states serve here only as keys for Type::Of, so declaring them is enough and their headers
// are not needed.
class LaunchState;
class LobbyState;
class PlayState;

namespace {

// Gives null when the services, the camera controller or the state's point is missing, so callers
// have one check to make.
VirtualCamera* CameraOf(CheatUtility* cheats, Type state) {
    CameraPoint* point = cheats && cheats->Camera() ? cheats->Camera()->TryGetPoint(state) : nullptr;
    return point ? &point->GetVirtualCamera() : nullptr;
}

// Adds one number row per axis with a step of 1. The rows hold a reference to the vector, so it
// must outlive the page; the callers pass members of the builder, not locals.
void AddVector(DebugPage& page, const char* x, const char* y, const char* z, Vector3& value) {
    const char* labels[] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis)
        page.AddNumber(
            labels[axis], 1.0f, [&value, axis] { return value[axis]; },
            [&value, axis](float number) { value[axis] = number; });
}

/// How far the house shot stands from what it looks at, and how high, in sizes of the thing shown.
constexpr float HouseShotDistance = 1.6f;
constexpr float HouseShotHeight = 0.7f;

/// The house of the pig's city nearest to the pig, else the pig; null outside a level.
Node* HouseShotTarget(CheatUtility* cheats) {
    const LevelController* level = cheats ? cheats->Level() : nullptr;
    const Ref<PigController> pig = level ? level->CurrentPig() : Ref<PigController>();
    if (!pig) return nullptr;
    const Vector3 from = pig->GetNode().Position();
    // The pig is the answer until a house beats it, which covers a level without a city and a city
    // without houses.
    Node* target = &pig->GetNode();
    float nearest = Infinity;
    if (const Ref<LevelHolder> city = level->CurrentLevel()) {
        for (DestroyableObject* house : city->GetNode().GetAllInChildren<DestroyableObject>()) {
            const float distance = Distance(house->GetNode().Position(), from);
            // Any first house is nearer than Infinity. Of two equally near, the one found first
            // stays, as the comparison is strict.
            if (distance < nearest) {
                nearest = distance;
                target = &house->GetNode();
            }
        }
    }
    return target;
}

/// Puts one house shot, in place of the last one, before the house or the pig, and plays its impact.
void PlayHouseShot(CheatUtility* cheats) {
    Node* target = HouseShotTarget(cheats);
    if (!target) {
        Log::Warning("[HouseCamera] No level with a pig to look at.");
        return;
    }
    // The last shot is found by its node name, so a renamed node would be left standing beside the
    // new one.
    if (const Ref<Node> last = Scene::Current().Find("HouseCamera")) last->Destroy();
    // Stands off on the side of the pig, or behind the pig itself, far enough back to show the whole of it.
    const Bounds bounds = TransformExtensions::GetRendererBounds(*target);
    // The bounds are in the target's own space, so their centre is taken to world space before it
    // is compared with the pig's position.
    const Vector3 middle = target->TransformPoint(bounds.center);
    // The extents reach from the centre to a corner, so twice that length is the whole diagonal.
    // With extents of (3, 4, 0) and no scaling it is 2 * 5 = 10.
    const float size = 2 * Length(target->TransformPoint(bounds.center + bounds.extents) - middle);
    const Vector3 pig = cheats->Level()->CurrentPig()->GetNode().Position();
    Vector3 away = pig - middle;
    away.y = 0;
    // Closer than one size, the pig gives no useful direction, and when it is the target itself
    // the distance is near nothing. A pig 3 units from a house of size 10 therefore puts the
    // camera behind the house's own forward.
    if (Length(away) < size) away = -target->Forward();
    // Flattened again because the forward vector just taken may be tilted.
    away.y = 0;
    // A forward that points straight up or down leaves nothing once flattened, and a zero vector
    // can't be normalized, so a fixed direction stands in.
    away = Length(away) > 0 ? Normalized(away) : Vector3(0, 0, -1);
    const Ref<Node> shot = Instantiate(Template("hazards/house_camera"));
    // For a target of size 10 the camera stands 16 units out and 7 above the middle.
    shot->SetPosition(middle + away * (size * HouseShotDistance) + Vector3(0, size * HouseShotHeight, 0));
    DestroyableCameraPoint& point = shot->Require<DestroyableCameraPoint>();
    VirtualCamera& camera = *point.GetVirtualCamera();
    camera.lookAt = Ref<Node>(target);
    // The camera looks at the node, whose origin may lie at its foot or its edge; the offset
    // brings the aim to the middle of the bounds.
    camera.aim = CameraAim{.trackedOffset = middle - target->Position()};
    // Done after the position, target and aim are set, since it snaps to them, and before the
    // impact, so that the shot does not begin with a swing.
    camera.SnapToTargets();
    point.TriggerImpact();
    Log::Info("[HouseCamera] Looking at {} for {:.1f}s.", target->Name(), point.HoldDuration());
}

} // namespace

DebugSection& UIDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("UI");
    // Looks the service up on each press, so the buttons work once it appears and do nothing
    // before that.
    const auto fragments = [cheats] { return cheats ? cheats->Fragments() : nullptr; };
    section.AddButton("Register Test Fragment 1", [fragments] {
        if (FragmentService* service = fragments()) service->RegisterFragment(FragmentId::Test1);
    });
    section.AddButton("Register Test Fragment 2", [fragments] {
        if (FragmentService* service = fragments()) service->RegisterFragment(FragmentId::Test2);
    });
    section.AddButton("Unregister Test Fragment 1", [fragments] {
        if (FragmentService* service = fragments()) service->UnregisterFragment(FragmentId::Test1);
    });
    section.AddButton("Unregister Test Fragment 2", [fragments] {
        if (FragmentService* service = fragments()) service->UnregisterFragment(FragmentId::Test2);
    });
    // The lobby's slider that sizes its pig.
    const auto pigScaleSliders = [] {
        // Searched anew on each call, so no node pointer is kept after a lobby goes away.
        std::vector<Node*> sliders;
        for (LobbyScreen* lobby : Scene::Current().FindAll<LobbyScreen>())
            if (const Ref<Node> slider = lobby->GetNode().FindDescendant("PigScale")) sliders.push_back(slider.Get());
        return sliders;
    };
    section.AddToggle(
        "Lobby Pig Scale Slider",
        [pigScaleSliders] { return std::ranges::any_of(pigScaleSliders(), &Node::IsActiveSelf); },
        [pigScaleSliders](bool on) {
            for (Node* slider : pigScaleSliders())
                slider->SetActive(on);
        });
    return section;
}

void CameraDevPanelBuilder::ApplyPlayDeltaOffset(CheatUtility* cheats) const {
    VirtualCamera* camera = CameraOf(cheats, Type::Of<PlayState>());
    // The delta adds up: with the starting (2, 0, 0), two presses move the offset by 4 along X.
    if (camera && camera->offsetBody && camera->follow) camera->offsetBody->followOffset += _playDeltaOffset;
}

void CameraDevPanelBuilder::ResetPlayOffset(CheatUtility* cheats) {
    VirtualCamera* camera = CameraOf(cheats, Type::Of<PlayState>());
    if (camera && camera->offsetBody) camera->offsetBody->followOffset = Vector3(0);
}

void CameraDevPanelBuilder::ApplyLobbyPose(CheatUtility* cheats) const {
    ApplyPoseForState(cheats, Type::Of<LobbyState>(), _lobbyPos, _lobbyRotEuler);
}

void CameraDevPanelBuilder::ApplyLaunchPose(CheatUtility* cheats) const {
    ApplyPoseForState(cheats, Type::Of<LaunchState>(), _launchPos, _launchRotEuler);
}

void CameraDevPanelBuilder::ApplyPoseForState(CheatUtility* cheats, Type stateType, Vector3 pos, Vector3 rotEuler) {
    // Sets the pose of the camera's node once; nothing here holds it there afterwards.
    if (VirtualCamera* camera = CameraOf(cheats, stateType))
        camera->GetNode().SetPositionAndRotation(pos, Euler(rotEuler));
}

DebugSection& CameraDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Camera");
    DebugPage& offset = section.AddGroup("Play Camera (OffsetBody)");
    // The rows only change the stored numbers. The camera moves when the button below them is
    // pressed.
    AddVector(offset, "ΔX", "ΔY", "ΔZ", _playDeltaOffset);
    offset.AddButton("Apply Offset", [this, cheats] { ApplyPlayDeltaOffset(cheats); });
    offset.AddButton("Reset Offset", [cheats] { ResetPlayOffset(cheats); });
    DebugPage& lobby = section.AddGroup("Lobby Camera (Transform)");
    AddVector(lobby, "Pos X", "Pos Y", "Pos Z", _lobbyPos);
    AddVector(lobby, "Rot X", "Rot Y", "Rot Z", _lobbyRotEuler);
    lobby.AddButton("Apply Lobby Pose", [this, cheats] { ApplyLobbyPose(cheats); });
    DebugPage& launch = section.AddGroup("Launch Camera (Transform)");
    AddVector(launch, "Pos X", "Pos Y", "Pos Z", _launchPos);
    AddVector(launch, "Rot X", "Rot Y", "Rot Z", _launchRotEuler);
    launch.AddButton("Apply Launch Pose", [this, cheats] { ApplyLaunchPose(cheats); });
    section.AddButton("House Camera Impact", [cheats] { PlayHouseShot(cheats); });
    return section;
}

void TestConfigsDevPanelBuilder::SetPresetsTest(CheatUtility* cheats, bool on) {
    const TestRemoteConfigKey& presets = TestRemoteConfigKey::FlightPresets;
    // Stored before the readiness check, so the switch works without the services too. The reload
    // has to follow it, or it would read the old key.
    presets.SetUseTest(on);
    Log::Info("[FlightPresets] Cheat: presets now read from '{}'.", presets.ActiveKey());
    if (Ready(cheats) && cheats->Upgrades()) cheats->Upgrades()->ReloadFlightPresetOverrides();
}

void TestConfigsDevPanelBuilder::SetEconomyTest(CheatUtility* cheats, bool on) {
    const TestRemoteConfigKey& economy = TestRemoteConfigKey::Economy;
    economy.SetUseTest(on);
    Log::Info("[Economy] Cheat: economy now read from '{}'.", economy.ActiveKey());
    if (Ready(cheats) && cheats->Upgrades()) cheats->Upgrades()->ReloadEconomy();
}

DebugSection& TestConfigsDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    const TestRemoteConfigKey& presets = TestRemoteConfigKey::FlightPresets;
    const TestRemoteConfigKey& economy = TestRemoteConfigKey::Economy;
    DebugSection& section = menu.AddSection("Flight Presets & Economy (test RC keys)");
    section.AddToggle(
        "Presets: use '" + std::string(presets.TestKey) + "' (kept until switched off)",
        [] { return TestRemoteConfigKey::FlightPresets.UseTest(); }, [cheats](bool on) { SetPresetsTest(cheats, on); });
    section.AddToggle(
        "Economy: use '" + std::string(economy.TestKey) + "' (kept until switched off)",
        [] { return TestRemoteConfigKey::Economy.UseTest(); }, [cheats](bool on) { SetEconomyTest(cheats, on); });
    section.AddInfo("Off = '" + std::string(presets.MainKey) + "' / '" + std::string(economy.MainKey) +
                    "'. A missing test key: presets as built, the main economy.");
    section.AddButton("Log built-in RC keys", [] {
        const std::vector<std::string> keys = FallbackConfig::GetKeys();
        Log::Info("[RemoteConfig] The built-in documents answer for {} keys: {}", keys.size(),
                  Strings::Join(keys, ", "));
    });
    return section;
}

DebugSection& CrashDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Crash");
    section.AddDynamicInfo([this] {
        // The part of the window still left: armed at 10.0 and now at 11.5, it is 10.0 - 11.5 + 2
        // = 0.5 seconds. Unarmed, it is minus infinity, so the idle text shows.
        const float left = _armedAt - static_cast<float>(Time::RealtimeSinceStartup()) + ArmSeconds;
        return left > 0 ? "ARMED - tap again within " + FormatNumber(left, "0.0") + "s to crash"
                        : std::string("Fires a native SIGSEGV (double-tap to confirm)");
    });
    section.AddButton("Force Native Crash (SIGSEGV)", [this] {
        const float now = static_cast<float>(Time::RealtimeSinceStartup());
        // With nothing armed the difference is infinite, so a first tap can't crash. A tap after
        // the window has passed counts as a new first tap and arms it again.
        if (now - _armedAt <= ArmSeconds) {
            // Disarmed before the signal is raised, so if a handler lets the app go on, two taps
            // are needed again.
            _armedAt = -Infinity;
            Log::Warning("[DevCrash] Forcing native crash (AccessViolation / SIGSEGV) now.");
            std::raise(SIGSEGV);
            return;
        }
        _armedAt = now;
        Log::Warning("[DevCrash] Armed - tap again within {}s to crash.", FormatNumber(ArmSeconds, "0"));
    });
    section.AddButton("Send logs to support", [cheats] {
        if (!Ready(cheats)) return;
        // The upload canvas is optional and may be unavailable; the tap then does nothing.
        if (auto* logs = cheats->Services().TryResolve<LogUploadCanvas>(); logs && logs->IsAvailable())
            logs->SendLogsForSupportAsync().Forget();
    });
    return section;
}

} // namespace Vostrelin
