#pragma once

#include "engine/render/Bitmap.h"
#include "game/common/Game.h"
#include "game/economy/rewards/SkinCharacter.h"

namespace Engine {
class Camera;
}

namespace Vostrelin {

class SwagBoxService;

/// For artists: lays the worn model of every catalogue item out in a grid, each on a character of its own when one
/// is given, and renders one square picture of each, framed alike, with a transparent background.
class SwagItemGallery final : public Component {
public:
    void SpawnItems();
    void ClearItems();
    void RenderScreenshots();

    /// The grid cell of the item that comes after `index` others.
    Vector3 CellOffset(int index) const;
    /// Where the pictures go: beside the data folder.
    static std::filesystem::path OutputFolder();
    /// Letters and digits of any script, and "-", stay; every other character becomes "_".
    static std::string Sanitize(std::string_view name);
    /// The picture with its coverage taken from the difference between the item drawn on black and on white.
    static Bitmap ExtractAlpha(const Bitmap& onBlack, const Bitmap& onWhite);
    /// The rows from the lowest to the highest that hold a pixel of alpha 25 or more.
    static int ContentHeight(const Bitmap& picture);

    void Describe(Fields& f) override;

private:
    Bitmap Capture(Camera& camera, Color background) const;
    /// On black and on white.
    Bitmap Shoot(Camera& camera) const;

    OrderedMap<SkinCharacter, Template> _skins;
    float _spacing = 2;
    int _itemsPerRow = 6;
    int _resolution = 512;
    Vector3 _viewDirection{0.5f, 0.35f, -1};
    float _framePadding = 1.05f;
    float _maxContentHeight = 0.47f;

    Injected<SwagBoxService> _swag{*this};
};

} // namespace Vostrelin
