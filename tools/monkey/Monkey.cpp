/*
 * Drives the game with weighted random moves and stops at the first fault. Each step draws one
 * move, makes it and runs a frame, then looks for errors in the driver's log; at intervals an
 * autopilot must also manage to play a flight. Two flags remember whether the network was ever cut
 * or time ever skipped, and widen what the log may hold from then on. All draws come from one
 * seeded generator, so adding, removing or reordering a draw changes the whole sequence that a
 * seed gives.
 */
#include "tools/monkey/Monkey.h"

#include "engine/net/Http.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "tools/driver/Autopilot.h"

namespace Tools {

using namespace Engine;

namespace {

constexpr int StepsBetweenChecks = 500;

/// What the game rightly reports while the network is down: the clock's lookups, and any download that found no host.
constexpr std::string_view OfflineErrors[] = {"[NTP]", "[TimeService]", HttpResponse::DnsError};

constexpr std::string_view UploadFailure = "[LogUpload] Failed";

struct Move {
    std::string_view name;
    int weight;
    std::function<void()> make;
};

} // namespace

void Monkey::Run(int steps) {
    for (int step = 1; step <= steps; ++step) {
        std::string_view move = "a check";
        try {
            move = Step();
            // The last step is checked too, whatever its number: a run of 1200 steps checks after
            // 500, 1000 and 1200.
            if (step % StepsBetweenChecks == 0 || step == steps) CheckThereIsAWayOn();
            for (const std::string_view expected : OfflineErrors)
                if (_hasBeenOffline) _driver.Log().Count(expected);
            // An upload address lasts minutes, so a support log sent across a long sleep is rightly refused.
            if (_hasSlept || _hasBeenOffline) _driver.Log().Count(UploadFailure);
            // The expected messages have to be counted before this question, or they would come
            // back as unclaimed and end the run.
            if (const auto errors = _driver.Log().UnclaimedErrors(); !errors.empty())
                throw DriverError("The game logged an error: " + errors.front());
        } catch (const std::exception& error) {
            throw DriverError(fmt::format("Step {} ({}) in {}: {}", step, move, _driver.State(), error.what()));
        }
    }
}

std::string_view Monkey::Step() {
    const Move moves[] = {
        {"tap a control", 450, [this] { TapAControl(); }},
        {"tap anywhere", 120, [this] { _driver.TapAt(AnyPlace()); }},
        {"pull", 80, [this] { PullTheSlingshot(); }},
        {"drag", 80,
         [this] {
             const Vector2 from = AnyPlace(), to = AnyPlace();
             _driver.Drag(from, to, _random.Range(0.0f, 0.4f));
         }},
        {"steer", 50, [this] { _driver.Stick(_random.InsideUnitCircle()); }},
        {"let go", 50, [this] { _driver.Stick({0, 0}); }},
        {"wait", 140, [this] { _driver.Wait(_random.Range(0.0f, 1.5f)); }},
        {"type", 10, [this] { _driver.Type("OINK <b>ü"); }},
        {"pause", 10,
         [this] {
             // Set before the skip, and never cleared, since a refused upload may be logged many
             // steps later.
             _hasSlept = true;
             // The exponent is drawn, not the time, so short and long pauses come equally often: 0
             // gives 1, 2 gives 100 and 5 gives 100000.
             _driver.SkipTime(std::pow(10.0f, _random.Range(0.0f, 5.0f)));
         }},
        {"network", 6, [this] { SwitchTheNetwork(); }},
        {"restart", 2, [this] { _driver.Restart(); }},
        {"kill", 2, [this] { _driver.KillAndRestart(); }},
    };
    int total = 0;
    for (const Move& move : moves)
        total += move.weight;
    // The weights add up to 1000, so each reads as so many in a thousand. The draw must stay below
    // the total, or no move would match and the search would end past the array.
    int drawn = _random.Range(0, total);
    // Each candidate takes its weight off the draw, and the one that brings it below zero is
    // chosen. A draw of 600 falls to 150 after the first move, to 30 after the second and to -50
    // at "pull". This relies on the moves being visited in order.
    const Move& move =
        *std::ranges::find_if(moves, [&](const Move& candidate) { return (drawn -= candidate.weight) < 0; });
    // Steering is left out while the driver reports no state, yet the step still runs its frame
    // and counts.
    if (move.name != "steer" || !_driver.State().empty()) move.make();
    _driver.GetRuntime().RunFrame();
    return move.name;
}

void Monkey::TapAControl() {
    const std::vector<Node*> controls = Ui::TappableNodes();
    if (controls.empty()) return _driver.Wait(0.2);
    // Dividing by the screen's size gives fractions from 0 to 1, and the height is then flipped
    // for the driver: a control centred at 0.9 is tapped at 0.1.
    const Vector2 place = UiRect::Of(*controls[_random.Index(controls.size())]).ScreenCenter() / Screen::Size();
    _driver.TapAt({place.x, 1 - place.y});
}

void Monkey::PullTheSlingshot() {
    _driver.Drag({0.5f, 0.55f}, {_random.Range(0.3f, 0.7f), _random.Range(0.6f, 1.0f)}, 0.3);
}

void Monkey::SwitchTheNetwork() {
    const bool connected = _random.Chance(0.8f);
    // Only ever turns the flag on, because errors from an offline spell can still arrive after the
    // network is back.
    _hasBeenOffline |= !connected;
    _driver.SetNetwork(connected);
}

void Monkey::CheckThereIsAWayOn() {
    // Undoes what earlier moves may have left behind, a held stick or a cut network, so that the
    // autopilot is not judged under them.
    _driver.Stick({0, 0});
    _driver.SetNetwork(true);
    Autopilot(_driver).PlayFlight();
}

Vector2 Monkey::AnyPlace() {
    return {_random.Value(), _random.Value()};
}

} // namespace Tools
