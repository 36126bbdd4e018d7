#pragma once

#include "app/GameHost.h"
#include "engine/platform/Files.h"
#include "tools/driver/LogRecorder.h"

namespace Tools {

/// A step that could not be carried out, or an expectation that did not hold.
struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct DriverOptions {
    uint64_t seed = 1;
    /// Empty: a temporary folder.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    /// Where screenshots go.
    std::filesystem::path outDir = "out";
    std::string serverUrl;
    /// By key, merged over the content's remote documents.
    Engine::Json remoteConfig = Engine::Json::object();
    /// False switches every tutorial off in the remote settings.
    bool tutorials = true;
    /// `WaitForBoot` leaves the game in no state, with only its services running.
    bool servicesOnly = false;
    Engine::Vector2Int screenSize{540, 960};
    Engine::LogLevel printLevel = Engine::LogLevel::Warning;
    /// Developer features, such as the developer panel.
    bool development = false;
};

/// Plays the real game without a window, on the virtual clock, through a player's inputs.
///
/// A target is a node's name, a path ending such as "PigCard/Button", or a visible text in double quotes. Places run
/// from (0, 0) at the top left to (1, 1). A step that fails throws a `DriverError`.
class Driver {
public:
    static constexpr double DefaultTimeout = 30;

    /// The game stands at its boot scene; no frame has run.
    explicit Driver(DriverOptions options = {});
    ~Driver();

    Engine::Runtime& GetRuntime() const { return _host.Game().GetRuntime(); }
    Engine::Container& Services() const { return _host.Game().Services(); }
    Server::Backend& EmbeddedServer() const;
    const std::filesystem::path& DataDir() const { return _options.dataDir; }
    LogRecorder& Log() { return _log; }

    template <class T>
    T& Get() const {
        return Services().Resolve<T>();
    }

    // Time

    /// Every wait ends at once, telling why, once the game has ended for a fault.
    void Wait(double seconds);
    /// `what` completes "Timed out waiting for ...".
    void WaitUntil(const std::function<bool()>& condition, std::string_view what, double timeout = DefaultTimeout);
    /// Until every service has been initialised.
    void WaitForBoot();
    void WaitForState(std::string_view state, double timeout = DefaultTimeout);
    /// Until the target shows and, if it is a control, takes a tap.
    void WaitFor(std::string_view target, double timeout = DefaultTimeout);
    /// Moves the clock on, as if the game had been in the background.
    void SkipTime(double seconds);

    // Looking

    /// Empty before the first state.
    std::string State() const;
    bool IsVisible(std::string_view target) const;
    bool CanTap(std::string_view target) const;
    /// The state, the visible texts and the tappable nodes.
    Engine::Json Dump() const;
    std::filesystem::path Shot(std::string_view name);

    // Acting

    /// Presses and releases at the target's place, which must not be covered. Where a control was just clicked and
    /// another now stands, it first waits out the double tap's beat, as a player who taps the new one would.
    void Tap(std::string_view target);
    /// Taps the target twice, a beat apart, as a quick finger does: the second tap lands on whatever is there by then.
    void DoubleTap(std::string_view target);
    void TapAt(Engine::Vector2 place);
    /// Puts that many fingers down together around the place, a finger's width apart, and lifts them together.
    void TapWithFingers(int fingers, Engine::Vector2 place);
    /// Taps the developer panel's row with this label where it was last drawn; a section's title opens or closes it.
    void TapPanelRow(std::string_view label);
    /// Taps that row, and again a beat later at the same pixel, as a finger confirms a red row: the second tap lands
    /// on whatever row stands there by then.
    void DoubleTapPanelRow(std::string_view label);
    /// Whether the developer panel is open and shows a text that holds this one.
    bool PanelShows(std::string_view text) const;
    void Drag(Engine::Vector2 from, Engine::Vector2 to, double seconds);
    void Press(Engine::Vector2 place);
    void MoveTo(Engine::Vector2 place, double seconds);
    void Release();
    /// Holds the joystick at that deflection, from -1 to 1 with y upward; at (0, 0) lets go of it.
    void Stick(Engine::Vector2 deflection);
    void Type(std::string_view text);

    void SetNetwork(bool connected);
    /// Closes the game in order and starts it again.
    void Restart();
    /// Ends the game without warning and starts it again; `whileDown` runs between the two, when no game is running.
    void KillAndRestart(const std::function<void()>& whileDown = {});
    /// Called with each game that starts from now on, whether a step restarts it or `KillAndRestart` does, before its
    /// first frame and with its runtime current.
    void OnStart(std::function<void()> started) { _onStart = std::move(started); }

    /// The nodes that a target names, on screen or not.
    std::vector<Engine::Node*> Find(std::string_view target) const;

private:
    void Start();
    std::optional<Engine::Vector2> TapPoint(std::string_view target) const;
    /// Brings the panel's row into sight, and says where it stands.
    Engine::Vector2 PanelRowPixel(std::string_view label);
    void TapPixel(Engine::Vector2 pixel);
    void WaitUntilPressIsTaken(Engine::Vector2 pixel);

    Engine::Files::TemporaryFolder _temporaryData;
    DriverOptions _options;
    LogRecorder _log;
    App::GameHost _host;
    Engine::Vector2 _pointer{0};
    std::optional<Engine::Vector2> _stickCenter;
    bool _connected = true;
    std::function<void()> _onStart;
};

} // namespace Tools
