#pragma once

#include "engine/core/Event.h"
#include "engine/core/Geometry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/render/Overlay.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class DebugMenuDrawing;

/// A list of rows: a section, a group inside one, or a sub-page. A row's label is fixed when it is added. Texts may
/// hold several lines and `<color=#rrggbb>...</color>` spans.
class DebugPage {
public:
    struct Row;

    DebugPage();
    DebugPage(const DebugPage&) = delete;
    DebugPage& operator=(const DebugPage&) = delete;
    ~DebugPage();

    /// Runs the action when tapped; the panel stays open.
    void AddButton(std::string label, std::function<void()> action);
    void AddToggle(std::string label, std::function<bool()> get, std::function<void(bool)> set);
    void AddInfo(std::string text);
    /// The text is asked for again in every frame in which the row is shown, and only then.
    void AddDynamicInfo(std::function<std::string()> text);
    /// A dynamic text whose row never grows shorter, so that the rows under it stay under the finger when it says less.
    void AddSteadyInfo(std::function<std::string()> text);
    /// The value is read back from `get` after every change, so that a setter that refuses or clamps shows.
    void AddNumber(std::string label, int step, std::function<int()> get, std::function<void(int)> set);
    void AddNumber(std::string label, float step, std::function<float()> get, std::function<void(float)> set);
    void AddSelector(std::string label, std::vector<std::string> choices, std::function<int()> get,
                     std::function<void(int)> set);
    /// A button that asks for the choices when tapped, shows them and runs `pick` with the index of the one picked.
    void AddListPicker(std::string label, std::function<std::vector<std::string>()> choices,
                       std::function<void(int)> pick);
    /// A button that opens a text field filled with `initial`; confirming runs `confirm` with what was entered.
    void AddInput(std::string label, std::function<std::string()> initial, std::function<void(std::string)> confirm);
    /// The current text, editable in place; an edited text goes to `set` when the field is left.
    void AddTextSelector(std::string label, std::function<std::string()> get, std::function<void(std::string)> set);
    /// A titled group; rows added to it are shown inside.
    DebugPage& AddGroup(std::string label);
    /// A button that opens a nested page, which is cleared and filled afresh each time it opens.
    void AddSubPage(std::string label, std::function<void(DebugPage&)> fill);

    void Clear();
    const std::vector<std::unique_ptr<Row>>& Rows() const { return _rows; }
    /// Each row's label in order, as it was added (tags included); a fixed info row gives its text and a dynamic one
    /// an empty label.
    std::vector<std::string> Labels() const;

private:
    Row& Add(Row row);

    std::vector<std::unique_ptr<Row>> _rows;
};

/// A titled section of the panel.
class DebugSection : public DebugPage {
public:
    DebugSection(std::string title, int priority) : _title(std::move(title)), _priority(priority) {}
    const std::string& Title() const { return _title; }
    int Priority() const { return _priority; }

private:
    std::string _title;
    int _priority;
};

/// The developer panel: titled sections of rows, drawn top right over everything, with a toggle input. Escape while it
/// is shown is the panel's: it closes an open list or text input of the panel, else the panel. It does no work in a
/// frame in which it is hidden beyond looking at the toggle input, and none at all before it is first used.
class DebugMenu final : public System, private Overlay {
public:
    struct ToggleInput {
        std::optional<Key> key;
        bool middleMouse = false;
        bool threeFingerTap = false;
    };

    DebugMenu();
    ~DebugMenu() override;

    /// Sections of equal priority keep the order in which they were added; higher priorities come first.
    DebugSection& AddSection(std::string title, int priority = 0);
    void RemoveSection(const DebugSection& section);
    const std::vector<std::unique_ptr<DebugSection>>& Sections() const { return _sections; }

    /// The developer console: the options that the game registered, by category. The panel shows it on request.
    DebugPage& Console() { return _console; }
    void ShowConsole(bool shown) { _showConsole = shown; }
    bool IsConsoleShown() const { return _showConsole; }

    void SetToggleInput(ToggleInput input) { _toggle = input; }
    void SetControllerNavigation(bool enabled) { _controllerNavigation = enabled; }
    bool ControllerNavigation() const { return _controllerNavigation; }

    void Show();
    void Hide();
    bool IsShown() const { return _shown; }

    /// Where a row with this label was drawn in the latest frame, in screen pixels from the bottom left; sections
    /// are found by their title. Only shown rows have a place.
    std::optional<Rect> PlaceOf(std::string_view label) const;
    /// The same, also for a row of an open section that is scrolled out of sight.
    std::optional<Rect> LayoutPlaceOf(std::string_view label) const;
    /// The part of the screen the panel's window covers.
    std::optional<Rect> Area() const;
    /// Whether a touch that begins there is the panel's rather than the game's: on its window, or on a list of
    /// choices or a text input that it has open, which may reach out of the window.
    bool Claims(Vector2 position) const;
    /// Every text the panel showed in the latest frame, labels and info rows alike.
    const std::vector<std::string>& ShownTexts() const { return _shownTexts; }

    void Run(Phase phase) override;

    /// When the toggle input has shown the panel.
    Event<> opened;

    struct Frame;

private:
    void Draw(OverlayContext& context, int firstOrder, int lastOrder) override;
    bool ToggleRequested() const;
    void BuildFrame();
    void RunPass();

    std::vector<std::unique_ptr<DebugSection>> _sections;
    DebugPage _console;
    bool _showConsole = false;
    ToggleInput _toggle;
    bool _controllerNavigation = false;
    bool _shown = false;
    int _previousTouchCount = 0;
    std::unique_ptr<Frame> _frame;
    std::vector<std::string> _shownTexts;
};

} // namespace Engine
