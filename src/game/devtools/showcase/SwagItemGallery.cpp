/*
 * Lays out the swag catalogue as a grid of models and saves a transparent PNG of each. SpawnItems
 * makes one cell per item under the gallery's node, named after the item's id, and that name later
 * becomes the file name. RenderScreenshots goes through those cells, spawning them if there are
 * none, and shows one at a time to a temporary camera. Each picture is shot on black and on white,
 * and the transparency is worked out from the difference. The cells' active states are put back at
 * the end.
 */
#include "game/devtools/showcase/SwagItemGallery.h"

#include "engine/core/ScopeExit.h"
#include "engine/core/Strings.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/Texture.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {
namespace {

constexpr Vector3 ThreeQuarterView{0.5f, 0.35f, -1};
constexpr int OpaqueAlpha = 25;
constexpr float EmptyAlpha = 0.003f;

std::uint8_t ToByte(float value) {
    // Clamped before the cast, because converting a float outside the byte's range is undefined:
    // 300 becomes 255 and -2 becomes 0.
    return static_cast<std::uint8_t>(std::clamp(std::nearbyint(value), 0.0f, 255.0f));
}

} // namespace

REGISTER_COMPONENT(SwagItemGallery);

void SwagItemGallery::Describe(Fields& f) {
    f("_skins", _skins);
    f("_spacing", _spacing);
    f("_itemsPerRow", _itemsPerRow);
    f("_resolution", _resolution);
    f("_viewDirection", _viewDirection);
    f("_framePadding", _framePadding);
    f("_maxContentHeight", _maxContentHeight);
}

Vector3 SwagItemGallery::CellOffset(int index) const {
    // At least 1, since the value divides below. With 5 per row, index 7 lands in column 2 of row
    // 1, at twice the spacing along x and once along z.
    const int row = std::max(_itemsPerRow, 1);
    return {_spacing * static_cast<float>(index % row), 0, _spacing * static_cast<float>(index / row)};
}

void SwagItemGallery::SpawnItems() {
    ClearItems();
    // The catalogue is the swag service's: a gallery in a scene without it has nothing to lay out.
    if (!_swag) {
        Log::Error("[SwagItemGallery] Config is not assigned.");
        return;
    }
    int spawned = 0;
    for (const SwagBoxItemConfig& item : _swag->Catalogue().Items()) {
        if (!item.pigPrefab) {
            Log::Warning("[SwagItemGallery] Skipped {}: no pigPrefab.", item.id);
            continue;
        }
        // The counter moves only for items that have a prefab, so skipped ones leave no gap in the
        // grid.
        const Vector3 position = GetNode().Position() + CellOffset(spawned++);
        const Ref<Node> cell = Node::Create(item.id, GetNode());
        cell->SetPositionAndRotation(position, NoRotation);
        // With a skin for the item's character, the whole character is instantiated and dressed in
        // the item; without one, the bare prefab stands in the cell.
        const Template* skin = _skins.Find(item.Character());
        const Ref<Node> model = Instantiate(skin ? *skin : item.pigPrefab, cell);
        // On a character the item is dressed as the game dresses it, at its mount and in its fitted pose.
        if (auto* rig = skin ? model->Get<SkinReferences>() : nullptr)
            _swag->DressLook(*rig, item.Character(), {item.id});
    }
    Log::Info("[SwagItemGallery] Spawned {} items.", spawned);
}

void SwagItemGallery::ClearItems() {
    const auto children = GetNode().Children();
    // Destroyed at once rather than at the end of the frame, so the cells spawned next do not
    // share the node with old ones that RenderScreenshots would also pick up.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->DestroyImmediate();
}

std::filesystem::path SwagItemGallery::OutputFolder() {
    // The weak form resolves the ".." even when the folder does not exist yet; RenderScreenshots
    // creates it afterwards.
    return std::filesystem::weakly_canonical(std::filesystem::absolute(Files::DataPath("") / "../SwagItemScreenshots"));
}

std::string SwagItemGallery::Sanitize(std::string_view name) {
    // Works on code points rather than bytes, so a letter outside ASCII is judged as one character
    // and kept. "Red hat#2" becomes "Red_hat_2".
    std::u32string kept = Strings::Decode(name);
    for (char32_t& codePoint : kept)
        if (codePoint != U'-' && !Strings::IsLetterOrDigit(codePoint)) codePoint = U'_';
    return Strings::Encode(kept);
}

// A pixel of colour c and opacity a shows a*c on black and a*c + (1-a)*255 on white, so the three
// channels together differ by (1-a)*765. For (120, 60, 30) against (222, 162, 132) the difference
// is 306, alpha is 1 - 0.4 = 0.6, and dividing the black shot by it gives back (200, 100, 50).
// Both bitmaps must have the same size, as they are read at the same offsets.
Bitmap SwagItemGallery::ExtractAlpha(const Bitmap& onBlack, const Bitmap& onWhite) {
    Bitmap out(onBlack.width, onBlack.height);
    for (std::size_t pixel = 0; pixel + 3 < onBlack.bytes.size(); pixel += 4) {
        const std::uint8_t* b = &onBlack.bytes[pixel];
        const std::uint8_t* w = &onWhite.bytes[pixel];
        const float difference = static_cast<float>((w[0] + w[1] + w[2]) - (b[0] + b[1] + b[2]));
        const float alpha = Clamp01(1 - difference / 765);
        // Keeps the division below away from an alpha of zero.
        if (alpha <= EmptyAlpha) continue;
        for (int channel = 0; channel < 3; ++channel)
            out.bytes[pixel + channel] = ToByte(static_cast<float>(b[channel]) / alpha);
        out.bytes[pixel + 3] = ToByte(alpha * 255);
    }
    return out;
}

// Counts the rows from the first to the last that hold a pixel of at least OpaqueAlpha, gaps
// included: rows 10 to 109 give 100. Fainter pixels are ignored, and a picture without any solid
// pixel gives 0.
int SwagItemGallery::ContentHeight(const Bitmap& picture) {
    int lowest = picture.height, highest = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.At(x, y)[3] >= OpaqueAlpha) {
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
                break;
            }
    return highest < 0 ? 0 : highest - lowest + 1;
}

Bitmap SwagItemGallery::Capture(Camera& camera, Color background) const {
    camera.backgroundColor = background;
    Rendering::Capture();
    return GetSystem<RenderSystem>().ReadTexture(*camera.target);
}

Bitmap SwagItemGallery::Shoot(Camera& camera) const {
    const Bitmap onBlack = Capture(camera, {0, 0, 0, 1});
    // Nothing but the background may change between the two shots, or the difference would no
    // longer measure transparency alone.
    return ExtractAlpha(onBlack, Capture(camera, {1, 1, 1, 1}));
}

void SwagItemGallery::RenderScreenshots() {
    if (GetNode().Children().empty()) SpawnItems();
    const std::filesystem::path folder = OutputFolder();
    std::filesystem::create_directories(folder);

    // The active state is noted before hiding, so that an item that was already off is off again
    // afterwards.
    std::vector<std::pair<Ref<Node>, bool>> items;
    for (const Ref<Node>& child : GetNode().Children()) {
        items.emplace_back(child, child->IsActiveSelf());
        child->SetActive(false);
    }
    const Ref<Node> cameraNode = Node::Create("~SwagScreenshotCam");
    auto& camera = cameraNode->Add<Camera>();
    camera.background = Background::Color;
    camera.orthographic = true;
    camera.nearClip = 0.01f;
    camera.postProcessing = false;
    camera.depth = 100;
    camera.target = Texture::RenderTarget(_resolution, _resolution);
    // Runs however the function is left. It is declared after the list and the camera node, so
    // both still exist when it uses them.
    const ScopeExit restore([&] {
        cameraNode->DestroyImmediate();
        for (const auto& [item, active] : items)
            if (item) item->SetActive(active);
    });

    int rendered = 0;
    for (const auto& [item, active] : items) {
        item->SetActive(true);
        // Also runs on the skip below, so no item stays visible in the next one's picture.
        const ScopeExit hide([&] { item->SetActive(false); });
        const std::optional<Bounds> box = MeshBoundsOf(*item);
        if (!box) {
            Log::Warning("[SwagItemGallery] Skipped {}: no renderers.", item->Name());
            continue;
        }
        // A direction near zero cannot be normalized, so the three-quarter view takes its place.
        const Vector3 toCamera = Normalized(SqrLength(_viewDirection) < 1e-4f ? ThreeQuarterView : _viewDirection);
        // Half the box's diagonal, the radius of a sphere that holds the box from any side.
        // Extents (3, 4, 0) give 5: the camera stands 20 away and the far plane at 50 lies well
        // behind the item. The minimum keeps these values above zero for a flat point.
        const float radius = std::max(Length(box->extents), 0.001f);
        cameraNode->SetPositionAndRotation(box->center + toCamera * 4.0f * radius, LookRotation(-toCamera));
        camera.orthographicSize = radius * _framePadding;
        camera.farClip = 10 * radius;

        Bitmap picture = Shoot(camera);
        const float height = static_cast<float>(ContentHeight(picture)) / static_cast<float>(_resolution);
        // Size on screen shrinks as the orthographic size grows, so one correction is enough: a
        // height of 0.9 against a limit of 0.75 widens the view 1.2 times, and 0.9 / 1.2 is 0.75.
        // The first picture is then replaced by a new one.
        if (height > _maxContentHeight) {
            // A tall, thin item fills no more of the height than that.
            camera.orthographicSize *= height / _maxContentHeight;
            picture = Shoot(camera);
        }
        picture.SavePng(folder / (Sanitize(item->Name()) + ".png"));
        ++rendered;
    }
    Log::Info("[SwagItemGallery] Rendered {} screenshots ({}x{}) to {}", rendered, _resolution, _resolution,
              folder.string());
}

} // namespace Vostrelin
