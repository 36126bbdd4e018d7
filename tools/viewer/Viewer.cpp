#include "tools/viewer/Viewer.h"

#include "engine/animation/AnimationClip.h"
#include "engine/content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/WorldCanvas.h"
#include "game/ui/popups/PopupView.h"
#include "game/ui/screens/ScreenView.h"
#include "tools/viewer/CityShots.h"
#include "tools/viewer/Landscape.h"
#include "tools/viewer/Studio.h"

#include <fmt/format.h>

#include <set>

namespace Tools {

using namespace Engine;

namespace {

constexpr Vector2Int PhoneSize{540, 960};
constexpr Vector3 ThreeQuarters{16, 215, 0};
constexpr int StripFrames = 8;
/// The least size, in pixels of a 720x1280 screen, of a text that a player must read: 21 units of the canvas.
constexpr float SmallestCaption = 14;

enum class Kind { Folder, Object, Layout, Scene };

bool IsModel(const std::string& path) {
    return path.starts_with("models/");
}

Json Describe(const std::string& path) {
    return {{IsModel(path) ? "model" : "use", path}};
}

Template TemplateOf(const std::string& path) {
    return Template::FromJson(Describe(path), path);
}

Kind KindOf(const std::string& path) {
    if (!Content::Exists(path)) return Kind::Folder;
    if (path.starts_with("ui/")) return Kind::Layout;
    const Template source = TemplateOf(path);
    return source.Prototype().GetInChildren<Camera>(Search::IncludeInactive) ? Kind::Scene : Kind::Object;
}

std::string LastName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

std::string Measurements(const Node& subject) {
    std::size_t triangles = 0;
    for (const MeshRenderer* renderer : subject.GetAllInChildren<MeshRenderer>())
        if (renderer->GetMesh()) triangles += renderer->GetMesh()->TriangleCount();
    const Vector3 size = MeshBoundsOf(subject).value_or(Bounds{}).Size();
    return fmt::format("{} tris, {:.3g} x {:.3g} x {:.3g}", triangles, size.x, size.y, size.z);
}

/// An instance that has run for a while, and is destroyed with this.
class Subject {
public:
    Subject(const Template& source, float seconds, Ref<Node> parent = {}) : _node(Instantiate(source, parent)) {
        _node->SetActive(true);
        Runtime::Current().RunFrame();
        Runtime::Current().RunFor(seconds);
    }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() {
        if (_node) _node->DestroyImmediate();
    }

    Node& operator*() const { return *_node; }

private:
    Ref<Node> _node;
};

Bitmap DrawSides(const ViewRequest& request) {
    const Vector2Int size = request.size.value_or(Vector2Int(420));
    Studio studio(size);
    const Subject subject(TemplateOf(request.path), request.seconds);
    std::vector<std::pair<Vector3, std::string>> sides{
        {request.angles.value_or(ThreeQuarters), Measurements(*subject)}};
    if (!request.angles)
        sides.insert(sides.end(), {{{6, 180, 0}, "front"}, {{6, 270, 0}, "right"}, {{28, 15, 0}, "behind"}});

    std::vector<Bitmap> tiles;
    for (const auto& [angles, caption] : sides) {
        studio.Frame(*subject, angles, 0.1f);
        tiles.push_back(studio.Shoot(caption));
    }
    return Sheet(tiles, 4);
}

/// The clips that `--clip` names: a path or a folder, in full or below "clips/" or the model's own folder there.
std::vector<std::string> FindClips(const ViewRequest& request) {
    const std::string own = "clips/" + LastName(request.path);
    if (request.clip == "all") return Content::List(own);
    for (const std::string& path : {own + "/" + request.clip, "clips/" + request.clip, request.clip}) {
        if (Content::Exists(path)) return {path};
        if (std::filesystem::is_directory(Content::Root() / path)) return Content::List(path);
    }
    return {};
}

Bitmap DrawClips(const ViewRequest& request) {
    Studio studio(request.size.value_or(Vector2Int(220)));
    studio.Frame(*Subject(TemplateOf(request.path), 0), request.angles.value_or(ThreeQuarters), 0.2f);

    std::vector<Bitmap> tiles;
    for (const std::string& clip : FindClips(request)) {
        if (!Content::Document(clip)->contains("tracks")) continue;
        Json description = Describe(request.path);
        description["ClipPlayer"] = {{"clip", clip}};
        const Subject subject(Template::FromJson(description, clip), 0);
        const float interval = Content::Load<AnimationClip>(clip)->length / StripFrames;
        for (int frame = 0; frame < StripFrames; ++frame) {
            tiles.push_back(studio.Shoot(frame == 0 ? LastName(clip) : fmt::format("{:.2f}", frame * interval)));
            Runtime::Current().RunFor(interval);
        }
    }
    if (tiles.empty()) throw std::runtime_error(fmt::format("There is no clip \"{}\"", request.clip));
    return Sheet(tiles, StripFrames);
}

/// A row for each effect, playing. One without particles is a trail or the like, and is led round a circle.
Bitmap DrawEffects(const ViewRequest& request) {
    constexpr std::array Moments{0.05f, 0.12f, 0.25f, 0.45f, 0.7f, 1.0f, 1.6f};
    Studio studio(request.size.value_or(Vector2Int(260)));
    const Subject canvas(Template::FromJson({{"Canvas", {{"referenceSize", {1080, 1080}}}}}), 0);
    std::vector<Bitmap> tiles;
    for (const std::string& path :
         Content::Exists(request.path) ? std::vector{request.path} : Content::List(request.path)) {
        const Subject subject(TemplateOf(path), 0, path.starts_with("effects/ui/") ? Ref<Node>(*canvas) : Ref<Node>());
        studio.Frame(*subject, request.angles.value_or(Vector3(16, 245, 0)), 0.1f);
        auto* particles = (*subject).Get<ParticleSystem>();
        if (particles) particles->Play();
        float time = 0;
        for (const float moment : Moments) {
            for (; time < moment; time += 1.0f / Runtime::MaxFrameRate) {
                if (!particles) (*subject).SetPosition(Euler(time * 600, 0, 0) * Axis::Up * 2.5f);
                Runtime::Current().RunFrame();
            }
            tiles.push_back(studio.Shoot(moment == Moments.front() ? LastName(path) : fmt::format("{}", moment)));
        }
    }
    if (tiles.empty()) throw std::runtime_error(fmt::format("There is no content at \"{}\"", request.path));
    return Sheet(tiles, Moments.size());
}

/// A layout whose opening cannot go on without the running game.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Opens the popup or screen as its owner in the game does: injected, then shown. The container holds none of the
/// game's services, so that a view which looks one up finds none, rather than no container at all. A view whose
/// showing fails is drawn as far as it came, unless it came to show nothing.
void Open(const std::string& path, Component& view, const std::function<Task<>()>& show) {
    // Freeing a container shuts the runtime down, so this one outlives every runtime.
    static Container noServices;
    try {
        noServices.Inject(view);
    } catch (const std::exception& error) {
        // As a hook's failure in the game: logged, and the view goes on as far as it came.
        Log::Exception(error);
    }
    try {
        const Task<> shown = show();
        Runtime::Current().RunUntil([&] { return shown.IsDone(); });
        if (shown.Status() == TaskStatus::Failed) shown.Result();
    } catch (const std::exception& error) {
        const bool showsAnything = std::ranges::any_of(
            Ui::VisibleTexts(), [&](const Ui::VisibleText& text) { return text.node->IsChildOf(view.GetNode()); });
        if (!showsAnything)
            throw LayoutError(
                fmt::format("\"{}\" opens only in the running game, with its services: {}", path, error.what()));
        Log::Exception(error);
    }
}

/// Warns of each text of the layout that a player could not read on a phone. The size that a text is given, or the
/// least that it shrinks to where that is given, must reach the floor wherever it is drawn, on a panel that is hidden
/// as yet too; one that is laid out on the screen must reach it in its letters as they stand.
void WarnOfSmallTexts(const std::string& path, const Node& layout) {
    // The canvas fits its least size into the screen, so on a screen taller or wider than the phone's a unit stays as
    // large as on the phone along the side that fits, and the picture is brought to the phone's along that side.
    const Vector2 toPhone = Vector2(720, 1280) / Screen::Size();
    const float scale = std::max(toPhone.x, toPhone.y);
    std::set<const Node*> warned;
    const auto warn = [&](const Node& node, const std::string& text, float size) {
        if (!warned.insert(&node).second) return;
        Log::Warning(
            "\"{}\"{} \"{}\" is {:.1f} px high on a 720x1280 screen, under the {:.0f} px that a phone can read", path,
            node.Path().substr(layout.Path().size()), text, size * scale, SmallestCaption);
    };
    for (const Text* label : layout.GetAllInChildren<Text>(Search::IncludeInactive)) {
        const Node& node = label->GetNode();
        // A label in the world is as large as the camera's distance makes it; one at no scale grows in when shown.
        const float world = std::abs(node.WorldScale().y);
        if (node.GetInParent<WorldCanvas>() || world == 0) continue;
        const float given = label->IsAutoSized() ? label->MinFontSize().value_or(label->FontSize()) : label->FontSize();
        if (given * world * scale < SmallestCaption) warn(node, label->GetText(), given * world);
    }
    for (const Ui::VisibleText& text : Ui::VisibleTexts())
        if (text.node->IsChildOf(layout) && text.size * scale < SmallestCaption) warn(*text.node, text.text, text.size);
}

/// A layout without a canvas of its own gets one. Behind it is the sky. A popup is shown opened.
Bitmap DrawLayout(const std::string& path, Vector2Int size, float seconds) {
    Screen::SetSize(size.x, size.y);
    const Template source = TemplateOf(path);
    const Subject backdrop(Template::FromJson({{"tag", "MainCamera"}, {"Camera", Json::object()}}), 0);
    const Subject canvas(Template::FromJson({{"Canvas", Json::object()}}), 0);
    const Subject layout(source, seconds, source.Prototype().Get<Canvas>() ? Ref<Node>() : Ref<Node>(*canvas));
    // A piece made to sit on a corner of its parent, as a badge, is shown whole in the middle.
    if (auto* rect = (*layout).Get<UiRect>(); rect && rect->AnchorMin() == rect->AnchorMax()) {
        rect->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        rect->SetPivot(Vector2(0.5f));
        rect->SetAnchoredPosition(Vector2(0));
    }
    if (auto* popup = (*layout).GetInChildren<Vostrelin::PopupView>())
        Open(path, *popup, [popup] { return popup->ShowAsync({}); });
    else if (auto* screen = (*layout).Get<Vostrelin::ScreenView>())
        Open(path, *screen, [screen] { return screen->ShowAsync({}); });
    Bitmap picture = Rendering::Capture();
    WarnOfSmallTexts(path, *layout);
    return picture;
}

Bitmap DrawThroughMainCamera(const ViewRequest& request) {
    if (Camera* camera = Camera::Main()) {
        if (request.from) camera->GetNode().SetPosition(*request.from);
        if (request.angles) camera->GetNode().SetEulerAngles(*request.angles);
    }
    Bitmap picture = Rendering::Capture();
    fmt::print("{} triangles, {} draw calls\n", Rendering::Stats().triangles, Rendering::Stats().drawCalls);
    return picture;
}

Bitmap DrawFolder(const ViewRequest& request) {
    const std::vector<std::string> paths = Content::List(request.path);
    if (paths.empty()) throw std::runtime_error(fmt::format("There is no content at \"{}\"", request.path));

    std::vector<Bitmap> tiles;
    for (const std::string& path : paths) {
        try {
            if (KindOf(path) == Kind::Layout) {
                tiles.push_back(DrawLayout(path, request.size.value_or(PhoneSize * 2 / 3), request.seconds));
                continue;
            }
            Studio studio(request.size.value_or(Vector2Int(260)));
            const Subject subject(TemplateOf(path), request.seconds);
            studio.Frame(*subject, request.angles.value_or(ThreeQuarters), 0.13f);
            tiles.push_back(studio.Shoot(LastName(path)));
            fmt::print("{}: {}\n", path, Measurements(*subject));
        } catch (const JsonError& error) {
            Log::Error("{}", error.what());
        } catch (const LayoutError& error) {
            Log::Error("{}", error.what());
        }
    }
    if (tiles.empty()) throw std::runtime_error(fmt::format("Nothing in \"{}\" can be drawn", request.path));
    const double shape = static_cast<double>(tiles.front().height) / tiles.front().width;
    return Sheet(tiles, CeilToInt(std::sqrt(1.5 * shape * static_cast<double>(tiles.size()))));
}

} // namespace

Bitmap DrawContent(const ViewRequest& request) {
    // A NaN or an infinity would never come to its end, and a longer run than this would seem to hang.
    constexpr float LongestRun = 3600;
    if (!(request.seconds >= 0 && request.seconds <= LongestRun))
        throw std::invalid_argument(
            fmt::format("--time takes seconds from 0 to {}, not {}", LongestRun, request.seconds));
    const Vector2Int phone = request.size.value_or(PhoneSize);
    Screen::SetSize(phone.x, phone.y);
    if (request.path == LandscapePath) {
        BuildLandscape();
        Runtime::Current().RunFor(request.seconds);
        return DrawThroughMainCamera(request);
    }

    if (request.path.starts_with("effects")) return DrawEffects(request);
    if (request.path.starts_with("cities/")) return DrawCity(request);

    switch (KindOf(request.path)) {
    case Kind::Folder: return DrawFolder(request);
    case Kind::Object: return request.clip.empty() ? DrawSides(request) : DrawClips(request);
    case Kind::Layout: return DrawLayout(request.path, phone, request.seconds);
    case Kind::Scene: break;
    }
    const Subject scene(TemplateOf(request.path), request.seconds);
    return DrawThroughMainCamera(request);
}

} // namespace Tools
