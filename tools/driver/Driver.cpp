#include "tools/driver/Driver.h"

#include "engine/core/Build.h"
#include "engine/net/Network.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/debug/DebugMenu.h"
#include "game/boot/GameEntryPoint.h"
#include "game/common/BootGate.h"
#include "game/common/IGameState.h"
#include "game/tutorial/TutorialIds.h"
#include "game/ui/widgets/MobileJoystick.h"
#include "tools/driver/PaceKeeper.h"

#include <fstream>

namespace Tools {

using namespace Engine;

namespace {

constexpr int MainFinger = 0;
constexpr int StickFinger = 1;

DriverOptions WithDataDir(DriverOptions options, const std::filesystem::path& fallback) {
    if (options.dataDir.empty()) options.dataDir = fallback;
    return options;
}

/// The shipped bundles without the flight counts at which the lobby opens their showcase by itself, which a long
/// test would pass. A script that wants them gives the document.
Json BundlesWithoutForceShows(const std::filesystem::path& contentDir) {
    std::ifstream file((contentDir.empty() ? Build::SourceDir() / "content" : contentDir) /
                       "config/remote/skins_offer_settings.json");
    if (!file) return Json::object();
    Json document = ParseJson(std::string(std::istreambuf_iterator<char>(file), {}), "skins_offer_settings");
    if (document.contains("Bundles"))
        for (Json& bundle : document["Bundles"]) {
            bundle.erase("ForceShowAfterLobbyLoads");
            bundle.erase("ForceShowWithDiscountAfterLobbyLoads");
        }
    return document;
}

App::HostOptions HostOptionsFor(const DriverOptions& options) {
    App::HostOptions host;
    host.runtime = {.contentDir = options.contentDir,
                    .dataDir = options.dataDir,
                    .seed = options.seed,
                    .development = options.development,
                    .printLevel = options.printLevel};
    host.serverUrl = options.serverUrl;
    // A server elsewhere runs on the machine's time, so the virtual clock starts there: tickets, seasons and saves then
    // agree with it from the first launch.
    if (!options.serverUrl.empty())
        host.runtime.clock = std::make_shared<Clock>(Clock::Kind::Virtual, Clock(Clock::Kind::Real).UtcTicks());
    // On the virtual clock there is no frame rate to tune the picture by.
    host.remoteConfig = {{"quality_tuner", {{"IsEnabled", false}}}};
    // A script that wants ad breaks asks for them.
    host.remoteConfig["ad_settings"]["interstitial_enabled"] = false;
    // And one that wants the races open, whose promo stands in front of the lobby once, opens them.
    host.remoteConfig["multiplayer"]["unlock_level"] = -1;
    if (!options.tutorials)
        for (const char* id : Vostrelin::TutorialIds::All)
            host.remoteConfig["tutorial_settings"]["Tutorials"].push_back({{"Id", id}, {"Enabled", false}});
    host.remoteConfig["skins_offer_settings"] = BundlesWithoutForceShows(options.contentDir);
    // Laid over these defaults with its nulls kept, so that the server's own patch still takes out what they name.
    const auto overlay = [](auto& self, Json& into, const Json& patch) -> void {
        if (!patch.is_object() || !into.is_object()) {
            into = patch;
            return;
        }
        for (const auto& [key, value] : patch.items())
            self(self, into[key], value);
    };
    overlay(overlay, host.remoteConfig, options.remoteConfig);
    return host;
}

Vector2 PixelAt(Vector2 place) {
    return Vector2(place.x, 1 - place.y) * Screen::Size();
}

bool PathEndsWith(const Node& node, std::string_view ending) {
    // Nodes between the named ones do not matter: "PigCard/Button" fits "PigCard/Face/Button".
    const size_t slash = ending.rfind('/');
    if (node.Name() != ending.substr(slash + 1)) return false;
    if (slash == std::string_view::npos) return true;
    for (const Node* above = node.ParentPointer(); above; above = above->ParentPointer())
        if (PathEndsWith(*above, ending.substr(0, slash))) return true;
    return false;
}

std::string NameWithParent(const Node& node) {
    return node.Parent() ? node.Parent()->Name() + '/' + node.Name() : node.Name();
}

} // namespace

Driver::Driver(DriverOptions options)
    : _options(WithDataDir(std::move(options), _temporaryData.Path())), _host(HostOptionsFor(_options)) {
    Start();
}

Driver::~Driver() = default;

void Driver::Start() {
    _log.Listen(_host.Start().GetRuntime());
    // A game that meets others at a server elsewhere, each on a clock of its own, keeps to the machine's time,
    // since a racer whose clock ran ahead would hear the others too seldom and take them for gone.
    if (!_options.serverUrl.empty()) GetRuntime().Get<PaceKeeper>();
    // As in a window of that size: a wider or a narrower one shows the game in a centred frame.
    const FrameArea frame = Window::FitFrame(_options.screenSize.x, _options.screenSize.y);
    Screen::SetSize(frame.width, frame.height);
    SetNetwork(_connected);
    _stickCenter.reset();
    if (_onStart) _onStart();
}

Server::Backend& Driver::EmbeddedServer() const {
    if (!_host.EmbeddedServer()) throw DriverError("The game uses a server elsewhere.");
    return *_host.EmbeddedServer();
}

// Time

namespace {

/// A game that has ended for a fault has no way on: a wait says why at once, as the player's window would.
bool HasFailed() {
    return !Application::Current().Failure().empty();
}

void RefuseFailed() {
    if (HasFailed()) throw DriverError("The game ended: " + Application::Current().Failure());
}

} // namespace

void Driver::Wait(double seconds) {
    GetRuntime().RunUntil(HasFailed, seconds);
    RefuseFailed();
}

void Driver::WaitUntil(const std::function<bool()>& condition, std::string_view what, double timeout) {
    bool met = false;
    GetRuntime().RunUntil([&] { return (met = condition()) || HasFailed(); }, timeout);
    if (met) return;
    RefuseFailed();
    throw DriverError(fmt::format("Timed out waiting for {}. On screen: {}", what, DumpJson(Dump())));
}

void Driver::WaitForBoot() {
    WaitUntil(
        [this] {
            const auto* gate = Services().TryResolve<Vostrelin::BootGate>();
            if (gate && _options.servicesOnly) Get<Vostrelin::GameEntryPoint>().StandAside();
            return gate && gate->IsOpen();
        },
        "the boot", 2 * DefaultTimeout);
}

void Driver::WaitForState(std::string_view state, double timeout) {
    WaitUntil([&] { return State() == state; }, state, timeout);
}

void Driver::WaitFor(std::string_view target, double timeout) {
    const auto isControl = [](const Node* node) { return node->GetInParent<Selectable>() != nullptr; };
    WaitUntil(
        [&] {
            const std::vector<Node*> found = Find(target);
            return !found.empty() && (!std::ranges::all_of(found, isControl) || CanTap(target));
        },
        target, timeout);
}

void Driver::SkipTime(double seconds) {
    GetRuntime().MakeCurrent();
    Application::Current().SetFocused(false);
    Application::Current().SetPaused(true);
    GetRuntime().Clock().Advance(seconds);
    Application::Current().SetPaused(false);
    Application::Current().SetFocused(true);
    GetRuntime().RunFrame();
}

// Looking

std::string Driver::State() const {
    const auto* context = Services().TryResolve<Vostrelin::IStateTransitionContext>();
    return context && context->CurrentStateType() ? context->CurrentStateType()->Name() : "";
}

std::vector<Node*> Driver::Find(std::string_view target) const {
    GetRuntime().MakeCurrent();
    std::vector<Node*> found;
    if (target.size() >= 2 && target.front() == '"') {
        for (const Ui::VisibleText& text : Ui::VisibleTexts())
            if (text.text.find(target.substr(1, target.size() - 2)) != std::string::npos) found.push_back(text.node);
        return found;
    }
    for (const auto& root : Scene::Current().Roots()) {
        root->Walk(
            [&](Node& node) {
                if (node.IsActive() && PathEndsWith(node, target)) found.push_back(&node);
            },
            Search::ActiveOnly);
    }
    return found;
}

bool Driver::IsVisible(std::string_view target) const {
    return !Find(target).empty();
}

std::optional<Vector2> Driver::TapPoint(std::string_view target) const {
    if (!Ui::IsInputEnabled()) return std::nullopt;
    // A player taps the middle of a control, or, where something covers the middle of every control that the target
    // names, whatever part of one shows: a backdrop that closes a bubble is tapped beside the bubble, and of two close
    // buttons the one on top is tapped.
    constexpr float Spots[] = {0.5f, 0.1f, 0.9f, 0.3f, 0.7f};
    const auto nodes = Find(target);
    const auto reached = [](const Node& node, Vector2 spot) {
        const Node* pressed = Ui::PressTargetAt(spot);
        if (!pressed || !(node.IsChildOf(*pressed) || pressed->IsChildOf(node))) return false;
        const auto* control = pressed->Get<Selectable>();
        return !control || control->IsInteractable();
    };
    for (const bool middleOnly : {true, false})
        for (const Node* node : nodes) {
            const auto* rect = node->Get<UiRect>();
            if (!rect) continue;
            const Rect area = rect->LocalRect();
            for (const float y : Spots)
                for (const float x : Spots) {
                    const bool middle = x == 0.5f && y == 0.5f;
                    if (middle != middleOnly) continue;
                    const Vector2 spot =
                        node->TransformPoint(Vector3(area.x + x * area.width, area.y + y * area.height, 0));
                    if (reached(*node, spot)) return spot;
                }
        }
    return std::nullopt;
}

bool Driver::CanTap(std::string_view target) const {
    return TapPoint(target).has_value();
}

Json Driver::Dump() const {
    GetRuntime().MakeCurrent();
    Json dump = {{"state", State()}, {"texts", Json::array()}, {"tappable", Json::array()}};
    for (const Ui::VisibleText& text : Ui::VisibleTexts())
        dump["texts"].push_back(text.text);
    for (const Node* node : Ui::TappableNodes())
        dump["tappable"].push_back(NameWithParent(*node));
    return dump;
}

std::filesystem::path Driver::Shot(std::string_view name) {
    GetRuntime().MakeCurrent();
    const std::filesystem::path path = _options.outDir / fmt::format("{}.png", name);
    create_directories(path.parent_path());
    Rendering::Capture().SavePng(path);
    return path;
}

// Acting

void Driver::Tap(std::string_view target) {
    if (const auto point = TapPoint(target)) return TapPixel(*point);
    throw DriverError(fmt::format("{} {}. On screen: {}", target,
                                  IsVisible(target) ? "is covered or disabled" : "is not there", DumpJson(Dump())));
}

void Driver::DoubleTap(std::string_view target) {
    const auto point = TapPoint(target);
    if (!point) return Tap(target); // which says why not
    TapPixel(*point);
    constexpr double Beat = 0.12;
    Wait(Beat);
    _pointer = *point;
    Input::SendPointerDown(MainFinger, *point);
    GetRuntime().RunFrame();
    Release();
}

void Driver::TapAt(Vector2 place) {
    GetRuntime().MakeCurrent();
    TapPixel(PixelAt(place));
}

void Driver::TapWithFingers(int fingers, Vector2 place) {
    GetRuntime().MakeCurrent();
    constexpr float FingerApart = 60;
    const Vector2 first = PixelAt(place);
    const auto at = [&](int finger) { return first + Vector2(FingerApart * static_cast<float>(finger), 0); };
    // Past the joystick's finger, so that a held stick is left alone.
    const int firstId = StickFinger + 1;
    for (int finger = 0; finger < fingers; ++finger)
        Input::SendPointerDown(firstId + finger, at(finger));
    GetRuntime().RunFrame();
    for (int finger = 0; finger < fingers; ++finger)
        Input::SendPointerUp(firstId + finger, at(finger));
    GetRuntime().RunFrame();
}

void Driver::TapPanelRow(std::string_view label) {
    TapPixel(PanelRowPixel(label));
}

Vector2 Driver::PanelRowPixel(std::string_view label) {
    GetRuntime().MakeCurrent();
    const DebugMenu& menu = GetSystem<DebugMenu>();
    // What a tap changed, a page or the scroll, settles in the next frame.
    GetRuntime().RunFrame();
    // A row scrolled out of sight is dragged into it, as a finger would.
    constexpr int MaxDrags = 40;
    for (int drag = 0; drag < MaxDrags && menu.IsShown() && !menu.PlaceOf(label); ++drag) {
        const auto layout = menu.LayoutPlaceOf(label);
        const auto area = menu.Area();
        if (!layout || !area) break;
        const Vector2 from = area->Center();
        const float step = std::clamp(area->Center().y - layout->Center().y, -area->height / 3, area->height / 3);
        Input::SendPointerDown(MainFinger, from);
        GetRuntime().RunFrame();
        for (int move = 1; move <= 4; ++move) {
            Input::SendPointerMove(MainFinger, from + Vector2(0, step * move / 4));
            GetRuntime().RunFrame();
        }
        Input::SendPointerUp(MainFinger, from + Vector2(0, step));
        GetRuntime().RunFrame();
        GetRuntime().RunFrame();
    }
    const auto place = menu.IsShown() ? menu.PlaceOf(label) : std::nullopt;
    if (!place) throw DriverError(fmt::format("The developer panel shows no row \"{}\".", label));
    return place->Center();
}

void Driver::DoubleTapPanelRow(std::string_view label) {
    const Vector2 pixel = PanelRowPixel(label);
    TapPixel(pixel);
    constexpr double Beat = 0.3;
    Wait(Beat);
    TapPixel(pixel);
}

bool Driver::PanelShows(std::string_view text) const {
    const DebugMenu& menu = GetRuntime().Get<DebugMenu>();
    return menu.IsShown() && std::ranges::any_of(menu.ShownTexts(), [&](const std::string& shown) {
               return shown.find(text) != std::string::npos;
           });
}

void Driver::WaitUntilPressIsTaken(Vector2 pixel) {
    if (Ui::WithholdsPressAt(pixel))
        WaitUntil([&] { return !Ui::WithholdsPressAt(pixel); }, "the double tap's beat", 1);
}

void Driver::TapPixel(Vector2 pixel) {
    WaitUntilPressIsTaken(pixel);
    _pointer = pixel;
    Input::SendPointerDown(MainFinger, pixel);
    GetRuntime().RunFrame();
    Release();
}

void Driver::Drag(Vector2 from, Vector2 to, double seconds) {
    Press(from);
    MoveTo(to, seconds);
    Release();
}

void Driver::Press(Vector2 place) {
    GetRuntime().MakeCurrent();
    _pointer = PixelAt(place);
    WaitUntilPressIsTaken(_pointer);
    Input::SendPointerDown(MainFinger, _pointer);
    GetRuntime().RunFrame();
}

void Driver::MoveTo(Vector2 place, double seconds) {
    GetRuntime().MakeCurrent();
    const Vector2 from = _pointer;
    const int frames = std::max(1, RoundToInt(seconds * Runtime::MaxFrameRate));
    for (int frame = 1; frame <= frames; ++frame) {
        _pointer = Lerp(from, PixelAt(place), static_cast<float>(frame) / static_cast<float>(frames));
        Input::SendPointerMove(MainFinger, _pointer);
        GetRuntime().RunFrame();
    }
}

void Driver::Release() {
    GetRuntime().MakeCurrent();
    Input::SendPointerUp(MainFinger, _pointer);
    GetRuntime().RunFrame();
}

void Driver::Stick(Vector2 deflection) {
    GetRuntime().MakeCurrent();
    if (deflection == Vector2(0)) {
        if (_stickCenter) Input::SendPointerUp(StickFinger, *std::exchange(_stickCenter, std::nullopt));
        return;
    }
    const auto& joystick = Get<Vostrelin::MobileJoystick>();
    // A finger that came down on something else, such as a popup that has gone since, is lifted and put down again,
    // as a player would.
    if (_stickCenter && !joystick.IsActive())
        Input::SendPointerUp(StickFinger, *std::exchange(_stickCenter, std::nullopt));
    if (!_stickCenter) Input::SendPointerDown(StickFinger, _stickCenter.emplace(joystick.RestingPoint()));
    Input::SendPointerMove(StickFinger, *_stickCenter + deflection * joystick.ReachInPixels());
}

void Driver::Type(std::string_view text) {
    GetRuntime().MakeCurrent();
    Input::SendText(text);
    GetRuntime().RunFrame();
}

void Driver::SetNetwork(bool connected) {
    GetRuntime().MakeCurrent();
    Network::Conditions().connected = _connected = connected;
}

void Driver::Restart() {
    _host.Quit();
    Start();
}

void Driver::KillAndRestart(const std::function<void()>& whileDown) {
    _host.Kill();
    if (whileDown) whileDown();
    Start();
}

} // namespace Tools
