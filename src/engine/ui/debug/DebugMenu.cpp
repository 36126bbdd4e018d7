#include "engine/ui/debug/DebugMenu.h"

#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/debug/DebugMenuDrawing.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <variant>

namespace Engine {

namespace {

constexpr float PanelWidthShare = 0.94f;
constexpr float PanelHeightShare = 0.78f;
constexpr float FontShareOfHeight = 1.0f / 46;
constexpr float DragBeforeScroll = 8;
/// How far a number row's arrows move it when no step is given.
constexpr float DefaultDecimalStep = 1;

struct Button {
    std::string label;
    std::function<void()> action;
};
struct Toggle {
    std::string label;
    std::function<bool()> get;
    std::function<void(bool)> set;
};
struct Info {
    std::string text;
};
struct DynamicInfo {
    std::function<std::string()> text;
    ImVec2 size{0, 0};
    /// The row never grows shorter.
    bool steady = false;
};
struct IntNumber {
    std::string label;
    int step;
    std::function<int()> get;
    std::function<void(int)> set;
};
struct FloatNumber {
    std::string label;
    float step;
    std::function<float()> get;
    std::function<void(float)> set;
};
struct Selector {
    std::string label;
    std::vector<std::string> choices;
    std::function<int()> get;
    std::function<void(int)> set;
};
struct ListPicker {
    std::string label;
    std::function<std::vector<std::string>()> choices;
    std::function<void(int)> pick;
    std::vector<std::string> shown{};
};
struct InputField {
    std::string label;
    std::function<std::string()> initial;
    std::function<void(std::string)> confirm;
    std::string text{};
};
struct TextSelector {
    std::string label;
    std::function<std::string()> get;
    std::function<void(std::string)> set;
    std::string editing{};
    bool active = false;
};
struct Group {
    std::string label;
    std::unique_ptr<DebugPage> page = std::make_unique<DebugPage>();
};
struct SubPage {
    std::string label;
    std::function<void(DebugPage&)> fill;
};

/// A span of one colour within a line of text.
struct Span {
    std::string_view text;
    std::optional<ImU32> color;
};

std::optional<ImU32> ParseColor(std::string_view value) {
    if (value.starts_with('#')) value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 8) return std::nullopt;
    unsigned int rgba = 0;
    for (const char c : value) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : std::isxdigit(static_cast<unsigned char>(c))
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
        if (digit < 0) return std::nullopt;
        rgba = rgba * 16 + static_cast<unsigned int>(digit);
    }
    if (value.size() == 6) rgba = rgba << 8 | 0xff;
    return IM_COL32(rgba >> 24, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff);
}

/// Splits one line at its colour tags. An unclosed tag colours the rest of the line.
std::vector<Span> Spans(std::string_view line) {
    std::vector<Span> spans;
    std::vector<ImU32> colors;
    while (!line.empty()) {
        const std::size_t tag = line.find('<');
        const std::size_t close = tag == std::string_view::npos ? tag : line.find('>', tag);
        if (close == std::string_view::npos) {
            spans.push_back({line, colors.empty() ? std::nullopt : std::optional(colors.back())});
            break;
        }
        const std::string_view inside = line.substr(tag + 1, close - tag - 1);
        const auto color = inside.starts_with("color=") ? ParseColor(inside.substr(6)) : std::nullopt;
        const bool known = color || inside == "/color" || inside == "b" || inside == "/b";
        const std::size_t end = known ? tag : close + 1;
        if (end > 0)
            spans.push_back({line.substr(0, end), colors.empty() ? std::nullopt : std::optional(colors.back())});
        if (color) colors.push_back(*color);
        if (inside == "/color" && !colors.empty()) colors.pop_back();
        line.remove_prefix(known ? close + 1 : end);
    }
    return spans;
}

/// The text without its tags, and the colour of its first span.
std::pair<std::string, std::optional<ImU32>> Plain(std::string_view label) {
    std::string text;
    std::optional<ImU32> color;
    for (const Span& span : Spans(label)) {
        if (text.empty()) color = span.color;
        text += span.text;
    }
    return {text, color};
}

/// A row's label as it is drawn: its plain text, in its colour, with the whole label as its id.
struct Shown {
    explicit Shown(const std::string& label) {
        auto [plain, first] = Plain(label);
        text = std::move(plain);
        id = text + "##" + label;
        if (first) ImGui::PushStyleColor(ImGuiCol_Text, *first);
        colored = first.has_value();
    }
    ~Shown() {
        if (colored) ImGui::PopStyleColor();
    }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

    std::string text;
    std::string id;
    bool colored = false;
};

} // namespace

struct DebugPage::Row {
    std::variant<Button, Toggle, Info, DynamicInfo, IntNumber, FloatNumber, Selector, ListPicker, InputField,
                 TextSelector, Group, SubPage>
        kind;
};

DebugPage::DebugPage() = default;
DebugPage::~DebugPage() = default;

DebugPage::Row& DebugPage::Add(Row row) {
    return *_rows.emplace_back(std::make_unique<Row>(std::move(row)));
}

void DebugPage::AddButton(std::string label, std::function<void()> action) {
    Add({Button{std::move(label), std::move(action)}});
}
void DebugPage::AddToggle(std::string label, std::function<bool()> get, std::function<void(bool)> set) {
    Add({Toggle{std::move(label), std::move(get), std::move(set)}});
}
void DebugPage::AddInfo(std::string text) {
    Add({Info{std::move(text)}});
}
void DebugPage::AddDynamicInfo(std::function<std::string()> text) {
    Add({DynamicInfo{std::move(text)}});
}
void DebugPage::AddSteadyInfo(std::function<std::string()> text) {
    Add({DynamicInfo{.text = std::move(text), .steady = true}});
}
void DebugPage::AddNumber(std::string label, int step, std::function<int()> get, std::function<void(int)> set) {
    Add({IntNumber{std::move(label), step, std::move(get), std::move(set)}});
}
void DebugPage::AddNumber(std::string label, float step, std::function<float()> get, std::function<void(float)> set) {
    Add({FloatNumber{std::move(label), step > 0 ? step : DefaultDecimalStep, std::move(get), std::move(set)}});
}
void DebugPage::AddSelector(std::string label, std::vector<std::string> choices, std::function<int()> get,
                            std::function<void(int)> set) {
    Add({Selector{std::move(label), std::move(choices), std::move(get), std::move(set)}});
}
void DebugPage::AddListPicker(std::string label, std::function<std::vector<std::string>()> choices,
                              std::function<void(int)> pick) {
    Add({ListPicker{std::move(label), std::move(choices), std::move(pick)}});
}
void DebugPage::AddInput(std::string label, std::function<std::string()> initial,
                         std::function<void(std::string)> confirm) {
    Add({InputField{std::move(label), std::move(initial), std::move(confirm)}});
}
void DebugPage::AddTextSelector(std::string label, std::function<std::string()> get,
                                std::function<void(std::string)> set) {
    Add({TextSelector{std::move(label), std::move(get), std::move(set)}});
}
DebugPage& DebugPage::AddGroup(std::string label) {
    return *std::get<Group>(Add({Group{std::move(label)}}).kind).page;
}
void DebugPage::AddSubPage(std::string label, std::function<void(DebugPage&)> fill) {
    Add({SubPage{std::move(label), std::move(fill)}});
}
void DebugPage::Clear() {
    _rows.clear();
}
std::vector<std::string> DebugPage::Labels() const {
    std::vector<std::string> labels;
    for (const auto& row : _rows)
        labels.push_back(std::visit(
            [](const auto& kind) -> std::string {
                using Kind = std::decay_t<decltype(kind)>;
                if constexpr (std::is_same_v<Kind, Info>)
                    return kind.text;
                else if constexpr (std::is_same_v<Kind, DynamicInfo>)
                    return {};
                else
                    return kind.label;
            },
            row->kind));
    return labels;
}

/// What exists once the panel has been shown: the library's context, the font and the page being looked at.
struct DebugMenu::Frame {
    Frame() : context(ImGui::CreateContext()) {
        // Another game's panel may be the library's current one.
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.ConfigFlags |= ImGuiConfigFlags_IsTouchScreen;
        io.SetClipboardTextFn = [](void*, const char* text) { Application::Current().SetClipboard(text); };
        io.GetClipboardTextFn = [](void* user) -> const char* {
            auto& frame = *static_cast<Frame*>(user);
            frame.clipboard = Application::Current().Clipboard();
            return frame.clipboard.c_str();
        };
        io.ClipboardUserData = this;
        constexpr std::pair<ImGuiKey, Key> keys[] = {
            {ImGuiKey_LeftArrow, Key::Left},
            {ImGuiKey_RightArrow, Key::Right},
            {ImGuiKey_UpArrow, Key::Up},
            {ImGuiKey_DownArrow, Key::Down},
            {ImGuiKey_Backspace, Key::Backspace},
            {ImGuiKey_Delete, Key::Delete},
            {ImGuiKey_Home, Key::Home},
            {ImGuiKey_End, Key::End},
            {ImGuiKey_Enter, Key::Enter},
            {ImGuiKey_Escape, Key::Escape},
            {ImGuiKey_Tab, Key::Tab},
            {ImGuiKey_V, Key::Paste},
        };
        for (const auto& [imguiKey, key] : keys)
            io.KeyMap[imguiKey] = static_cast<int>(key);

        const float fontSize = std::round(std::max(15.0f, Screen::Size().y * FontShareOfHeight));
        ImFontGlyphRangesBuilder ranges;
        ranges.AddRanges(io.Fonts->GetGlyphRangesDefault());
        ranges.AddText("→←↑↓…—–•×✓№Δ");
        ranges.BuildRanges(&glyphRanges);
        io.Fonts->AddFontFromFileTTF(DebugMenuDrawing::FontFile(), fontSize, nullptr, glyphRanges.Data);
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
        drawing.SetFont(pixels, width, height);
        io.Fonts->SetTexID(drawing.FontId());
        io.Fonts->ClearTexData();

        ImGui::StyleColorsDark();
        ImGuiStyle& style = ImGui::GetStyle();
        style.ScaleAllSizes(fontSize / 13);
        style.WindowRounding = 0;
        style.ScrollbarSize = fontSize * 1.1f;
        style.Colors[ImGuiCol_WindowBg].w = 0.9f;
        // A list of choices hides the rows it opens over.
        style.Colors[ImGuiCol_PopupBg].w = 1;
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame() { ImGui::DestroyContext(context); }

    ImGuiContext* context;
    ImVector<ImWchar> glyphRanges;
    DebugMenuDrawing drawing;
    std::string clipboard;
    /// Opened sub-pages, innermost last, with their titles.
    std::vector<std::pair<std::string, std::unique_ptr<DebugPage>>> subPages;
    std::vector<std::pair<std::string, Rect>> places;
    /// Also the rows scrolled out of sight.
    std::vector<std::pair<std::string, Rect>> layout;
    std::optional<Rect> area;
    /// The lists of choices and the text inputs open now, which may reach out of the panel.
    std::vector<Rect> popups;
    bool drawn = false;
};

DebugMenu::DebugMenu() {
    // Touches must be sorted out before the panel looks at them.
    GetSystem<InputState>();
    GetSystem<RenderSystem>().AddOverlay(*this);
}

DebugMenu::~DebugMenu() {
    GetSystem<RenderSystem>().RemoveOverlay(*this);
    GetSystem<InputState>().claim = nullptr;
}

DebugSection& DebugMenu::AddSection(std::string title, int priority) {
    auto section = std::make_unique<DebugSection>(std::move(title), priority);
    const auto after = std::ranges::find_if(_sections, [&](const auto& other) { return other->Priority() < priority; });
    return **_sections.insert(after, std::move(section));
}

void DebugMenu::RemoveSection(const DebugSection& section) {
    if (_frame) _frame->subPages.clear();
    std::erase_if(_sections, [&](const auto& other) { return other.get() == &section; });
}

void DebugMenu::Show() {
    if (_shown) return;
    _shown = true;
    if (!_frame) _frame = std::make_unique<Frame>();
    GetSystem<InputState>().claim = [this](Vector2 position) { return Claims(position); };
}

void DebugMenu::Hide() {
    if (!_shown) return;
    _shown = false;
    _frame->places.clear();
    _frame->area.reset();
    _frame->drawn = false;
    _shownTexts.clear();
    GetSystem<InputState>().claim = nullptr;
}

std::optional<Rect> DebugMenu::PlaceOf(std::string_view label) const {
    if (!_frame) return std::nullopt;
    const auto found = std::ranges::find(_frame->places, label, &std::pair<std::string, Rect>::first);
    return found == _frame->places.end() ? std::nullopt : std::optional(found->second);
}

std::optional<Rect> DebugMenu::LayoutPlaceOf(std::string_view label) const {
    if (!_frame) return std::nullopt;
    const auto found = std::ranges::find(_frame->layout, label, &std::pair<std::string, Rect>::first);
    return found == _frame->layout.end() ? std::nullopt : std::optional(found->second);
}

std::optional<Rect> DebugMenu::Area() const {
    return _frame ? _frame->area : std::nullopt;
}

bool DebugMenu::Claims(Vector2 position) const {
    if (!_frame) return false;
    return (_frame->area && _frame->area->Contains(position)) ||
           std::ranges::any_of(_frame->popups, [&](const Rect& popup) { return popup.Contains(position); });
}

bool DebugMenu::ToggleRequested() const {
    if (_toggle.key && Input::KeyPressed(*_toggle.key)) return true;
    if (_toggle.middleMouse && Input::KeyPressed(Key::MiddleMouse)) return true;
    if (!_toggle.threeFingerTap) return false;
    const auto& touches = GetSystem<InputState>().touches;
    return _previousTouchCount < 3 && touches.size() >= 3;
}

void DebugMenu::Run(Phase phase) {
    if (phase != Phase::Input) return;
    if (ToggleRequested()) {
        if (_shown) {
            Hide();
        } else {
            Show();
            opened.Raise();
        }
    } else if (_shown && Input::BackPressed()) {
        // The panel is in front of everything, so Escape is its own: it closes the panel's innermost thing, an open
        // list or text input, else the panel, and never what lies behind.
        Input::TakeBack();
        ImGui::SetCurrentContext(_frame->context);
        if (!_frame->popups.empty()) {
            ImGui::ClosePopupToLevel(0, false);
        } else if (!ImGui::GetIO().WantTextInput) {
            Hide();
        }
    }
    _previousTouchCount = static_cast<int>(GetSystem<InputState>().touches.size());
    if (_shown) BuildFrame();
}

namespace {

/// Draws the rows of one page with the library, and notes where each labelled row went.
class PageDrawer {
public:
    PageDrawer(std::vector<std::pair<std::string, Rect>>& places, std::vector<std::pair<std::string, Rect>>& layout,
               std::vector<std::string>& texts, float screenHeight, std::function<void(const SubPage&)> open)
        : _places(places), _layout(layout), _texts(texts), _screenHeight(screenHeight), _open(std::move(open)) {}

    void Draw(const DebugPage& page) {
        int id = 0;
        for (const auto& row : page.Rows()) {
            ImGui::PushID(id++);
            std::visit([this](auto& kind) { DrawRow(kind); }, row->kind);
            ImGui::PopID();
        }
    }

    /// Where the last item is, or the first `width` pixels of it: the part that takes a tap.
    void Note(const std::string& label, std::optional<float> width = std::nullopt) {
        const ImVec2 min = ImGui::GetItemRectMin();
        ImVec2 max = ImGui::GetItemRectMax();
        if (width) max.x = std::min(max.x, min.x + *width);
        _texts.push_back(label);
        Place(label, min, max);
    }

    /// Notes where an item went under `label`, without counting it among the shown texts.
    void Place(const std::string& label, ImVec2 min, ImVec2 max) {
        const Rect place = Rect::FromMinMax({min.x, _screenHeight - max.y}, {max.x, _screenHeight - min.y});
        _layout.emplace_back(label, place);
        // Only where a finger can reach it: inside the window's visible part.
        const ImRect& clip = ImGui::GetCurrentWindow()->ClipRect;
        if (min.y >= clip.Min.y && max.y <= clip.Max.y) _places.emplace_back(label, place);
    }

private:
    static float Width() { return ImGui::GetContentRegionAvail().x; }
    /// A value beside its label takes half the row, or less down to a third, so that a long label still shows whole.
    static float ValueWidth(const std::string& label) {
        const float room = Width() - ImGui::CalcTextSize(label.c_str()).x - ImGui::GetStyle().ItemInnerSpacing.x;
        return std::clamp(room, Width() * 0.3f, Width() * 0.5f);
    }

    /// A button across the row. A label too long for one line wraps onto more, so that it shows whole.
    static bool WideButton(const std::string& text, const std::string& id) {
        const float width = Width();
        const ImVec2 padding = ImGui::GetStyle().FramePadding;
        const float room = width - 2 * padding.x;
        if (ImGui::CalcTextSize(text.c_str()).x <= room) return ImGui::Button(id.c_str(), {width, 0});
        const ImVec2 wrapped = ImGui::CalcTextSize(text.c_str(), nullptr, false, room);
        const bool tapped = ImGui::Button(("##" + id).c_str(), {width, wrapped.y + 2 * padding.y});
        // Each line centred, as the library centres a label of one line.
        ImFont* font = ImGui::GetFont();
        const float size = ImGui::GetFontSize();
        const ImU32 color = ImGui::GetColorU32(ImGuiCol_Text);
        const ImVec2 min = ImGui::GetItemRectMin();
        float y = min.y + padding.y;
        const char* end = text.c_str() + text.size();
        for (const char* line = text.c_str(); line < end; y += ImGui::GetTextLineHeight()) {
            const char* lineEnd =
                std::max(font->CalcWordWrapPositionA(size / font->FontSize, line, end, room), line + 1);
            const char* shownEnd = lineEnd;
            while (shownEnd > line && shownEnd[-1] == ' ')
                --shownEnd;
            const float lineWidth = ImGui::CalcTextSize(line, shownEnd).x;
            ImGui::GetWindowDrawList()->AddText(font, size, {min.x + (width - lineWidth) / 2, y}, color, line,
                                                shownEnd);
            line = lineEnd;
            while (line < end && *line == ' ')
                ++line;
            if (line < end && *line == '\n') ++line;
        }
        return tapped;
    }

    /// A switch whose label wraps beside it when too long for one line; a tap on the label switches it too.
    static bool WideCheckbox(const std::string& text, const std::string& id, bool& value) {
        const float spacing = ImGui::GetStyle().ItemInnerSpacing.x;
        const float room = Width() - ImGui::GetFrameHeight() - spacing;
        if (ImGui::CalcTextSize(text.c_str()).x <= room) return ImGui::Checkbox(id.c_str(), &value);
        ImGui::BeginGroup();
        bool changed = ImGui::Checkbox(("##" + id).c_str(), &value);
        ImGui::SameLine(0, spacing);
        const ImVec2 labelAt = ImGui::GetCursorScreenPos();
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted(text.c_str());
        ImGui::PopTextWrapPos();
        // The label answers a tap as the box does, on the release: a finger that scrolls the page from it lets go.
        const ImVec2 labelSize = ImGui::GetItemRectSize();
        ImGui::SetCursorScreenPos(labelAt);
        const bool labelTapped = ImGui::InvisibleButton(("##label" + id).c_str(), labelSize);
        ImGui::EndGroup();
        if (labelTapped && !changed) {
            value = !value;
            changed = true;
        }
        return changed;
    }

    /// Unwrapped, each line of the text stays one line: one too long for the panel is drawn smaller, so that it fits
    /// whole; each such line is noted under its own text.
    void Text(std::string_view text, bool wrap = true) {
        _texts.emplace_back(text);
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string_view line = text.substr(start, end - start);
            const std::vector<Span> spans = Spans(line);
            if (spans.empty()) ImGui::NewLine();
            ImGuiWindow& window = *ImGui::GetCurrentWindow();
            const float scale = window.FontWindowScale;
            if (!wrap && !spans.empty()) {
                float width = 0;
                for (const Span& span : spans)
                    width += ImGui::CalcTextSize(span.text.data(), span.text.data() + span.text.size()).x;
                const float room = ImGui::GetContentRegionAvail().x;
                if (width > room && room > 0) ImGui::SetWindowFontScale(scale * room / width);
            }
            const ImVec2 lineStart = ImGui::GetCursorScreenPos();
            for (std::size_t index = 0; index < spans.size(); ++index) {
                if (index > 0) ImGui::SameLine(0, 0);
                if (spans[index].color) ImGui::PushStyleColor(ImGuiCol_Text, *spans[index].color);
                // Every span wraps at the panel's edge; a span after another continues under its own start.
                ImGui::PushTextWrapPos(wrap ? 0.0f : -1.0f);
                ImGui::TextUnformatted(spans[index].text.data(), spans[index].text.data() + spans[index].text.size());
                ImGui::PopTextWrapPos();
                if (spans[index].color) ImGui::PopStyleColor();
            }
            if (!wrap && !spans.empty()) {
                ImGui::SetWindowFontScale(scale);
                // From the line's start to the end of its last span.
                Place(std::string(line), lineStart, ImGui::GetItemRectMax());
            }
            start = end + 1;
        }
    }

    void DrawRow(Button& row) {
        bool tapped = false;
        std::string text;
        {
            const Shown shown(row.label);
            tapped = WideButton(shown.text, shown.id);
            text = shown.text;
        }
        if (tapped) Run(row.action);
        Note(text);
    }
    void DrawRow(Toggle& row) {
        bool value = row.get();
        const Shown shown(row.label);
        if (WideCheckbox(shown.text, shown.id, value)) Run([&] { row.set(value); });
        Note(shown.text);
    }
    void DrawRow(Info& row) { Text(row.text); }
    void DrawRow(DynamicInfo& row) {
        // Out of sight, the text keeps its place without being asked for.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        if (row.size.y > 0 && !ImGui::IsRectVisible(at, {at.x + row.size.x, at.y + row.size.y})) {
            ImGui::Dummy(row.size);
            return;
        }
        std::string text;
        Run([&] { text = row.text(); });
        // A row with nothing to say, such as a probe's details while it is off, leaves no gap.
        if (text.empty()) {
            row.size = {0, 0};
            return;
        }
        // A steady row is at least as tall as its lines drawn at full size, so that a line drawn smaller now leaves
        // room for a text that fits at full size later.
        float tallest = 0;
        if (row.steady) {
            const float lines = static_cast<float>(std::ranges::count(text, '\n') + 1);
            tallest = std::max(row.size.y,
                               lines * ImGui::GetTextLineHeight() + (lines - 1) * ImGui::GetStyle().ItemSpacing.y);
        }
        ImGui::BeginGroup();
        // A steady row does not wrap either: a long line that wrapped would make it taller and push the rows under it;
        // it shrinks to the panel's width instead.
        Text(text, !row.steady);
        ImGui::EndGroup();
        row.size = ImGui::GetItemRectSize();
        // What a shorter text leaves is kept blank below it, so that the rows under it do not move up. The cursor
        // moves down by just that: an item there would add its spacing too, and push them down instead.
        if (row.size.y < tallest) {
            ImGui::SetCursorPosY(ImGui::GetCursorPosY() + tallest - row.size.y);
            row.size.y = tallest;
        }
    }
    void DrawRow(IntNumber& row) {
        int value = row.get();
        const Shown shown(row.label);
        ImGui::SetNextItemWidth(ValueWidth(shown.text));
        if (ImGui::InputInt(shown.id.c_str(), &value, row.step, row.step * 10)) {
            Run([&] { row.set(value); });
            value = row.get();
        }
        Note(shown.text);
    }
    void DrawRow(FloatNumber& row) {
        float value = row.get();
        const Shown shown(row.label);
        ImGui::SetNextItemWidth(ValueWidth(shown.text));
        // As many digits as the value needs: a pose far along the course reads 1933.5, not 1.93e+03.
        if (ImGui::InputFloat(shown.id.c_str(), &value, row.step, row.step * 10, "%g")) {
            Run([&] { row.set(value); });
            value = row.get();
        }
        Note(shown.text);
    }
    void DrawRow(Selector& row) {
        int index = row.get();
        const std::string preview = index >= 0 && index < static_cast<int>(row.choices.size())
                                        ? Plain(row.choices[static_cast<std::size_t>(index)]).first
                                        : "";
        const Shown shown(row.label);
        const float width = ValueWidth(shown.text);
        ImGui::SetNextItemWidth(width);
        if (ImGui::BeginCombo(shown.id.c_str(), preview.c_str())) {
            for (std::size_t choice = 0; choice < row.choices.size(); ++choice) {
                ImGui::PushID(static_cast<int>(choice));
                const Shown option(row.choices[choice]);
                if (ImGui::Selectable(option.id.c_str(), static_cast<int>(choice) == index)) {
                    Run([&] { row.set(static_cast<int>(choice)); });
                    index = row.get();
                }
                Note(option.text);
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        // Its label opens nothing: only the box with the choice does.
        Note(shown.text, width);
    }
    // A row whose button opens a popup of its own, after `open` has made it ready: while the popup is to be drawn, the
    // label as the row shows it.
    template <class Open>
    std::optional<std::string> PopupRow(const std::string& label, const char* popup, Open&& open) {
        bool tapped = false;
        std::string text;
        {
            const Shown shown(label);
            tapped = WideButton(shown.text + " ...", shown.text + " ...##" + label);
            text = shown.text;
        }
        if (tapped) {
            Run(std::forward<Open>(open));
            ImGui::OpenPopup(popup);
        }
        Note(text);
        if (!ImGui::BeginPopup(popup)) return std::nullopt;
        return text;
    }
    void DrawRow(ListPicker& row) {
        if (!PopupRow(row.label, "choices", [&] { row.shown = row.choices(); })) return;
        for (std::size_t choice = 0; choice < row.shown.size(); ++choice) {
            ImGui::PushID(static_cast<int>(choice));
            const Shown option(row.shown[choice]);
            if (ImGui::Selectable(option.id.c_str())) Run([&] { row.pick(static_cast<int>(choice)); });
            Note(option.text);
            ImGui::PopID();
        }
        ImGui::EndPopup();
    }
    void DrawRow(InputField& row) {
        const auto text = PopupRow(row.label, "input", [&] { row.text = row.initial(); });
        if (!text) return;
        Text(row.label);
        if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
        ImGui::SetNextItemWidth(Screen::Size().x * 0.6f);
        // What the tester types replaces the initial text, as a finger cannot select it.
        const bool entered = ImGui::InputText("##text", &row.text,
                                              ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
        Note(*text + " text");
        if (ImGui::Button("OK") || entered) {
            Run([&] { row.confirm(row.text); });
            ImGui::CloseCurrentPopup();
        }
        Note("OK");
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
        Note("Cancel");
        ImGui::EndPopup();
    }
    void DrawRow(TextSelector& row) {
        if (!row.active) Run([&] { row.editing = row.get(); });
        const Shown shown(row.label);
        ImGui::SetNextItemWidth(ValueWidth(shown.text));
        ImGui::InputText(shown.id.c_str(), &row.editing, ImGuiInputTextFlags_AutoSelectAll);
        row.active = ImGui::IsItemActive();
        if (ImGui::IsItemDeactivatedAfterEdit()) Run([&] { row.set(row.editing); });
        Note(shown.text);
    }
    void DrawRow(Group& row) {
        bool open = false;
        std::string text;
        {
            const Shown shown(row.label);
            open = ImGui::TreeNodeEx(shown.id.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
            text = shown.text;
        }
        Note(text);
        if (!open) return;
        Draw(*row.page);
        ImGui::TreePop();
    }
    void DrawRow(SubPage& row) {
        bool tapped = false;
        std::string text;
        {
            const Shown shown(row.label);
            tapped = WideButton(shown.text + " >", shown.text + " >##" + row.label);
            text = shown.text;
        }
        if (tapped) _open(row);
        Note(text);
    }

    /// A row's failure is logged and leaves the panel standing.
    template <class F>
    static void Run(F&& work) {
        try {
            work();
        } catch (...) {
            LogCurrentException();
        }
    }

    std::vector<std::pair<std::string, Rect>>& _places;
    std::vector<std::pair<std::string, Rect>>& _layout;
    std::vector<std::string>& _texts;
    float _screenHeight;
    std::function<void(const SubPage&)> _open;
};

} // namespace

void DebugMenu::BuildFrame() {
    Frame& frame = *_frame;
    ImGui::SetCurrentContext(frame.context);
    const Vector2 screen = Screen::Size();
    const InputState& input = GetSystem<InputState>();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {screen.x, screen.y};
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
    const auto own = std::ranges::find_if(input.touches, [&](const Touch& touch) {
        return std::ranges::find(input.claimedIds, touch.id) != input.claimedIds.end();
    });
    const Vector2 pointer = own != input.touches.end() ? own->position : input.pointer;
    io.MousePos = {pointer.x, screen.y - pointer.y};
    // A finger is nowhere before it touches: it hovers where it lands for a pass first, as a mouse would have.
    if (own != input.touches.end() && own->phase == Touch::Phase::Began) {
        io.MouseDown[0] = false;
        RunPass();
        io.DeltaTime = 1e-4f;
    }
    io.MouseDown[0] = own != input.touches.end() && own->phase != Touch::Phase::Ended;
    io.MouseWheel = input.scroll;
    for (const int key : io.KeyMap)
        if (key >= 0) io.KeysDown[key] = input.held[static_cast<std::size_t>(key)];
    io.KeysDown[static_cast<int>(Key::Paste)] = input.pressed[static_cast<std::size_t>(Key::Paste)];
    io.KeyCtrl = io.KeysDown[static_cast<int>(Key::Paste)];
    if (!input.text.empty()) io.AddInputCharactersUTF8(input.text.c_str());
    io.ConfigFlags = _controllerNavigation ? io.ConfigFlags | ImGuiConfigFlags_NavEnableGamepad
                                           : io.ConfigFlags & ~ImGuiConfigFlags_NavEnableGamepad;
    RunPass();
}

void DebugMenu::RunPass() {
    Frame& frame = *_frame;
    const Vector2 screen = Screen::Size();
    ImGuiIO& io = ImGui::GetIO();
    ImGui::NewFrame();
    frame.places.clear();
    frame.layout.clear();
    _shownTexts.clear();
    const Vector2 size{screen.x * PanelWidthShare, screen.y * PanelHeightShare};
    ImGui::SetNextWindowPos({screen.x, 0}, ImGuiCond_Always, {1, 0});
    ImGui::SetNextWindowSize({size.x, size.y}, ImGuiCond_Always);
    bool open = true;
    if (ImGui::Begin("Developer", &open,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                         ImGuiWindowFlags_NoSavedSettings)) {
        std::optional<std::string> opened;
        const SubPage* toOpen = nullptr;
        PageDrawer drawer(frame.places, frame.layout, _shownTexts, screen.y,
                          [&](const SubPage& page) { toOpen = &page; });
        // Pages change after the pass, so that every place noted in it is where the next pass draws it.
        bool goBack = false;
        if (!frame.subPages.empty()) {
            goBack = ImGui::Button("< Back");
            drawer.Note("< Back");
        } else if (!_console.Rows().empty()) {
            const char* label = _showConsole ? "Sections" : "Console";
            if (ImGui::Button(label, {ImGui::GetContentRegionAvail().x, 0})) _showConsole = !_showConsole;
            drawer.Note(label);
        }
        if (!frame.subPages.empty()) {
            auto& [title, page] = frame.subPages.back();
            ImGui::TextUnformatted(title.c_str());
            ImGui::Separator();
            drawer.Draw(*page);
        } else if (_showConsole) {
            drawer.Draw(_console);
        } else {
            int id = 0;
            for (const auto& section : _sections) {
                ImGui::PushID(id++);
                const bool expanded = ImGui::CollapsingHeader(section->Title().c_str());
                // A section that opens comes to the top, so that its rows show.
                if (expanded && ImGui::IsItemToggledOpen()) ImGui::SetScrollHereY(0);
                drawer.Note(section->Title());
                if (expanded) drawer.Draw(*section);
                ImGui::PopID();
            }
        }
        // Dragging the page scrolls it, as a finger expects, and lets go of the row that the drag began on.
        const bool hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
        if (hovered && ImGui::IsMouseDragging(0, DragBeforeScroll) && !io.WantTextInput) {
            if (ImGui::IsAnyItemActive()) ImGui::ClearActiveID();
            ImGui::SetScrollY(ImGui::GetScrollY() - io.MouseDelta.y);
        }
        if (goBack) {
            frame.subPages.pop_back();
        } else if (toOpen) {
            auto page = std::make_unique<DebugPage>();
            try {
                toOpen->fill(*page);
            } catch (...) {
                LogCurrentException();
            }
            frame.subPages.emplace_back(toOpen->label, std::move(page));
        }
    }
    const ImVec2 position = ImGui::GetWindowPos();
    const ImVec2 extent = ImGui::GetWindowSize();
    ImGui::End();
    frame.area = Rect::FromMinMax({position.x, screen.y - position.y - extent.y},
                                  {position.x + extent.x, screen.y - position.y});
    frame.popups.clear();
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->Active && (window->Flags & ImGuiWindowFlags_Popup))
            frame.popups.push_back(Rect::FromMinMax({window->Pos.x, screen.y - window->Pos.y - window->Size.y},
                                                    {window->Pos.x + window->Size.x, screen.y - window->Pos.y}));
    ImGui::Render();
    frame.drawn = true;
    if (!open) Hide();
}

void DebugMenu::Draw(OverlayContext& context, int /*firstOrder*/, int lastOrder) {
    if (!_shown || !_frame || !_frame->drawn || lastOrder != INT_MAX) return;
    ImGui::SetCurrentContext(_frame->context);
    _frame->drawing.Draw(context, *ImGui::GetDrawData());
}

} // namespace Engine
