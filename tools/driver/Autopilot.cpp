/*
 * Drives the game from screen to screen by polling its state and sending taps, drags and stick
 * moves through the driver. PassUntil is the core: it tests a condition, taps one way on, waits
 * and repeats, and both PassScreens and Launch are built on it. A flight runs from Launch through
 * Fly, which steers at short intervals, and back through PassScreens to the lobby or the
 * slingshot. Whatever gets stuck ends in a DriverError that carries a dump of the screen.
 */
#include "tools/driver/Autopilot.h"

#include "engine/content/Content.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/ui/Ui.h"
#include "engine/ui/debug/DebugMenu.h"
#include "game/cameras/CameraController.h"
#include "game/economy/rewards/RvButton.h"
#include "game/economy/rewards/UpgradeCoinsRvWidget.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/ui/popups/PopupService.h"
#include "tools/driver/GlidePilot.h"

namespace Tools {

using namespace Vostrelin;

namespace {

constexpr double GlanceSeconds = 0.25;
constexpr double ReactionSeconds = 0.1;
/// After so many glances without a known button, anything is worth a tap.
constexpr int PatientGlances = 16;
// At a quarter of a second a glance, 720 glances wait 180 seconds, besides the time that the taps
// themselves take.
constexpr int MaxGlances = 720;
constexpr double MaxFlightSeconds = 300;

// The order is a priority: TapWayOn taps the first of these that can be tapped, so CloseAd wins
// over ContinueButton when both can be.
constexpr std::string_view WaysOn[] = {"CloseAd",     "OpenBox",    "ClaimSwag",      "AcceptButton",
                                       "ClaimButton", "ClaimNitro", "ContinueButton", "ContinueLabel",
                                       "OkButton",    "SkipButton", "CloseButton"};
/// Parts of the names of controls that cost something or lead astray.
constexpr std::string_view Shunned[] = {"Video", "Ruby", "Shop", "Settings"};

// A control is shunned for the widget it sits in as well as for its own name. The name test is a
// case-sensitive search for a part, so "ShopButton" is caught by "Shop".
bool IsShunned(const Node& node) {
    if (node.GetInParent<RvButton>() || node.GetInParent<UpgradeCoinsRvWidget>()) return true;
    return std::ranges::any_of(Shunned, [&](auto word) { return node.Name().find(word) != std::string::npos; });
}

Curve CentreLineOf(const std::string& level) {
    // A city without a bend in its document gets a constant curve of 0, a straight centre line.
    const Json bend = Content::Document(level)->value(Json::json_pointer("/city/ground/bend"), Json());
    return bend.is_null() ? Curve::Constant(0) : FromJson<Curve>(bend);
}

} // namespace

// Screens

void Autopilot::PassScreens() {
    PassUntil([this] { return IsLobbyIdle() || _driver.State() == "LaunchState"; }, "the lobby");
}

bool Autopilot::IsLobbyIdle() const {
    return _driver.State() == "LobbyState" && !_driver.Get<PopupService>().IsBusy() && _driver.CanTap("StartButton");
}

// The condition is tested before each glance, so nothing is tapped when it already holds. A known
// button resets the idle count; the 17th glance in a row without one starts the harmless taps,
// which go on at each glance until a known button turns up.
void Autopilot::PassUntil(const std::function<bool()>& condition, std::string_view what) {
    for (int glance = 0, idle = 0; !condition(); ++glance) {
        if (glance == MaxGlances)
            throw DriverError(fmt::format("Found no way to {}. On screen: {}", what, DumpJson(_driver.Dump())));
        idle = CloseDeveloperPanel() || TapWayOn() ? 0 : idle + 1;
        if (idle > PatientGlances) TapAnythingHarmless();
        _driver.Wait(GlanceSeconds);
    }
}

bool Autopilot::CloseDeveloperPanel() {
    if (!_driver.GetRuntime().Get<Engine::DebugMenu>().IsShown()) return false;
    _driver.GetRuntime().MakeCurrent();
    // The press and the release each get a frame of their own, so that the game sees both.
    for (const bool down : {true, false}) {
        Engine::Input::SendKey(Engine::Key::Escape, down);
        _driver.GetRuntime().RunFrame();
    }
    return true;
}

bool Autopilot::TapWayOn() {
    if (_driver.State() == "BuffChestState" && _driver.CanTap("BackButton")) {
        _driver.Tap("BackButton"); // Skipping costs rubies here.
        return true;
    }
    const auto way = std::ranges::find_if(WaysOn, [this](std::string_view name) { return _driver.CanTap(name); });
    if (way == std::end(WaysOn)) return false;
    _driver.Tap(*way);
    return true;
}

void Autopilot::TapAnythingHarmless() {
    std::vector<Node*> tappable = Ui::TappableNodes();
    // Nodes without a parent are dropped because the target below is built from the parent's name.
    std::erase_if(tappable, [](const Node* node) { return IsShunned(*node) || !node->Parent(); });
    if (tappable.empty()) return _driver.TapAt({0.5f, 0.5f});
    // Someone lost goes back first.
    std::ranges::stable_partition(tappable,
                                  [](const Node* node) { return node->Name().find("Back") != std::string::npos; });
    // Each try is another control, even after a known button came between: a control that only opens a popup, which
    // is then closed, is not tried again and again.
    const Node& node = *tappable[_harmlessTaps++ % tappable.size()];
    // Tap throws when its target is covered or disabled, so such a control is passed over and the
    // next glance tries another.
    if (const std::string target = node.Parent()->Name() + '/' + node.Name(); _driver.CanTap(target))
        _driver.Tap(target);
}

// Cards

int Autopilot::BuyCheapestCards() {
    PassScreens();
    const auto& upgrades = _driver.Get<UpgradeController>();
    const int before = upgrades.TotalPigLevels();
    // Costs and coins change with each purchase, so the cheapest card is chosen afresh every
    // round.
    while (const auto button = CheapestCard()) {
        const int levels = upgrades.TotalPigLevels();
        _driver.Tap(*button);
        _driver.Wait(GlanceSeconds);
        PassScreens();
        // A tap that raised no level would be repeated forever, so it ends the buying.
        if (upgrades.TotalPigLevels() == levels) break;
    }
    return upgrades.TotalPigLevels() - before;
}

// Only a card that can be bought lowers the bar, so a cheap one out of reach does not hide a
// dearer one. On equal costs the earlier in the list wins: Pig and Income at 50 each give Pig.
std::optional<std::string> Autopilot::CheapestCard() const {
    constexpr std::pair<UpgradeCategory, const char*> Cards[] = {
        {UpgradeCategory::Pig, "PigCard/BuyButton"},
        {UpgradeCategory::Slingshot, "SlingshotCard/BuyButton"},
        {UpgradeCategory::Income, "IncomeCard/BuyButton"}};
    const auto& upgrades = _driver.Get<UpgradeController>();
    std::optional<std::string> cheapest;
    double lowest = Infinity;
    for (const auto& [category, button] : Cards) {
        const auto* track = upgrades.GetTrackByCategory(category);
        if (!track || upgrades.GetUpgradeCost(*track) >= lowest) continue;
        if (!upgrades.CanAfford(*track) || !upgrades.CanStartUpgrade(*track) || !_driver.CanTap(button)) continue;
        lowest = upgrades.GetUpgradeCost(*track);
        cheapest = button;
    }
    return cheapest;
}

// Flying

void Autopilot::Launch() {
    // The condition itself does the launching, and PassUntil clears popups between its tries. The
    // state is read again after each input, so the pull can follow the start tap within one
    // glance.
    PassUntil(
        [this] {
            if (IsLobbyIdle()) _driver.Tap("StartButton");
            if (_driver.State() == "LaunchState") _driver.Drag({0.5f, 0.55f}, {0.5f, 0.8f}, 0.5);
            return _driver.State() == "PlayState";
        },
        "a launch");
}

void Autopilot::Steer() {
    _driver.GetRuntime().MakeCurrent();
    const auto& levels = _driver.Get<LevelController>();
    const PigController& pig = *levels.CurrentPig();
    if (_driver.State() != "PlayState" || !pig.HasBothWings()) return _driver.Stick({0, 0});
    if (Time::Scale() == 0) return _driver.Stick({0, 1}); // The stall lesson waits for a dive.

    const auto& level = _driver.Get<LevelsDatabase>().Levels().at(static_cast<size_t>(levels.LoadedLevelIndex()));
    const FlightState state{.position = pig.GetNode().Position(),
                            .velocity = pig.VelocityVector(),
                            .rotation = pig.GetNode().Rotation(),
                            .time = static_cast<float>(pig.FlightTimeMs()) / 1000};
    // Reading the document at every steer would be wasteful, so the curve is kept until the
    // level's document name changes.
    if (level != _centreLineLevel) {
        _centreLine = CentreLineOf(level);
        _centreLineLevel = level;
    }
    _driver.Stick(GlidePilot(*pig.Config(), _centreLine).Steer(state));
}

// Steers ten times for each second asked for and stops early when the state leaves PlayState. The
// stick is let go at the end, so that no finger stays down on the screens that follow.
void Autopilot::Glide(double seconds) {
    for (; seconds > 0 && _driver.State() == "PlayState"; seconds -= ReactionSeconds) {
        Steer();
        _driver.Wait(ReactionSeconds);
    }
    _driver.Stick({0, 0});
}

void Autopilot::Warp(const std::string& target, Vector3 offset) {
    constexpr float LeastSpeed = 60;
    _driver.GetRuntime().MakeCurrent();
    if (_driver.State() != "PlayState") throw DriverError("Only a pig in flight can be moved.");
    const auto& levels = _driver.Get<LevelController>();
    const Ref<Node> place = levels.CurrentLevel()->GetNode().FindDescendant(target);
    if (!place) throw DriverError("The city has no " + target + ".");
    constexpr float Sky = 3000;
    const Vector3 spot = place->Position() + WithY(offset, 0);
    // The ray starts at height 3000 and reaches down to -3000. With ground at 12 and an offset of
    // 30 the pig is put at 42; where no ground is hit, the node's own height stands in for it.
    const auto ground =
        Physics::Raycast(WithY(spot, Sky), Axis::Down, 2 * Sky, {LayerMask::Named("Ground"), Triggers::Ignore});
    RigidBody& body = levels.CurrentPig()->Body();
    body.SetPosition(WithY(spot, (ground ? ground->point.y : spot.y) + offset.y));
    body.SetRotation(NoRotation);
    // Speed is kept but turned along the course, with a floor of 60: a pig at 80 stays at 80, one
    // at 20 is raised to 60.
    body.SetVelocity(Axis::Forward * std::max(Length(body.Velocity()), LeastSpeed));
    body.SetAngularVelocity(VectorZero);
    // A jump is no flight: the camera is there at once rather than chasing the pig across the city.
    _driver.Get<CameraController>().SnapToTargets();
}

Autopilot::Flight Autopilot::Fly() {
    Glide(MaxFlightSeconds);
    // Glide returns either because the state changed or because its 300 seconds ran out. Still
    // being in PlayState means the latter.
    if (_driver.State() == "PlayState")
        throw DriverError(fmt::format("The flight does not end. On screen: {}", DumpJson(_driver.Dump())));
    return {.finished = _driver.State() == "CompleteLevelState"};
}

// Fly must read the finish before PassScreens taps the results away, since the state that tells of
// it is gone afterwards.
Autopilot::Flight Autopilot::PlayFlight() {
    Launch();
    Flight flight = Fly();
    PassScreens();
    flight.metres = _driver.Get<LevelController>().LastPlainDistance();
    return flight;
}

} // namespace Tools
