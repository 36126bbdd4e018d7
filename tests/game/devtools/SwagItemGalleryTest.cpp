/*
 * Covers the gallery from two sides. The static picture helpers run on tiny hand-made bitmaps and
 * strings with no game booted, while laying out the items is tried once on a bare node without a
 * catalogue and once in the booted game with the real one. The scene tests judge the layout by the
 * gallery node's children and by the log.
 */
#include "game/devtools/showcase/SwagItemGallery.h"

#include "engine/scene/Template.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagPigSkinItemHolder.h"
#include "game/swag/skins/SkinReferences.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameTest.h"
#include "tests/support/Near.h"

namespace Vostrelin {
namespace {

// Builds a one-pixel opaque bitmap: the three colour bytes come first and the fourth is the alpha.
Bitmap Pixel(std::array<std::uint8_t, 3> rgb) {
    Bitmap picture(1, 1);
    std::copy(rgb.begin(), rgb.end(), picture.bytes.begin());
    picture.bytes[3] = 255;
    return picture;
}

TEST(SwagItemGallery, AFileNameKeepsOnlyLettersDigitsAndDashes) {
    // Each rejected character becomes its own underscore, so " (" and ")." give two each, and
    // letters outside ASCII are kept.
    for (const auto& [name, file] : {std::pair{"gold_chain (old).v2", "gold_chain__old__v2"},
                                     std::pair{"Поні-2", "Поні-2"}, std::pair{"a b/c", "a_b_c"}})
        EXPECT_EQ(SwagItemGallery::Sanitize(name), file) << name;
}

using SwagItemGalleryAlone = EngineTest;

TEST_F(SwagItemGalleryAlone, WithoutTheCatalogueNothingIsLaidOut) {
    const Ref<Node> stage = Spawn(R"({"SwagItemGallery": {}})");
    stage->Require<SwagItemGallery>().SpawnItems();
    EXPECT_EQ(log.Count("[SwagItemGallery] Config is not assigned."), 1);
    EXPECT_TRUE(stage->Children().empty());
    stage->DestroyImmediate();
}

TEST(SwagItemGallery, TheCoverageComesFromTheDifferenceBetweenBlackAndWhite) {
    struct Case {
        std::array<std::uint8_t, 3> onBlack, onWhite;
        std::array<std::uint8_t, 4> expected;
    };
    // Coverage is 255 minus the gain from black to white, and the colour is then divided by it. In
    // the third case each channel gains 127, so alpha is 128 and red becomes 128 * 255 / 128 =
    // 255.
    for (const Case& c : {Case{{0, 0, 0}, {255, 255, 255}, {0, 0, 0, 0}},          // nothing there
                          Case{{200, 40, 90}, {200, 40, 90}, {200, 40, 90, 255}},  // fully covered
                          Case{{128, 0, 0}, {255, 127, 127}, {255, 0, 0, 128}}}) { // half-covered red
        const Bitmap out = SwagItemGallery::ExtractAlpha(Pixel(c.onBlack), Pixel(c.onWhite));
        EXPECT_EQ(std::vector(out.bytes.begin(), out.bytes.end()), std::vector(c.expected.begin(), c.expected.end()));
    }
}

TEST(SwagItemGallery, TheContentHeightSpansTheRowsThatAreReallyCovered) {
    Bitmap picture(4, 10);
    EXPECT_EQ(SwagItemGallery::ContentHeight(picture), 0);
    picture.At(1, 2)[3] = 24; // too faint to count
    picture.At(2, 3)[3] = 25;
    picture.At(0, 8)[3] = 255;
    // Rows 3 to 8 inclusive make 6; row 2 is left out because its alpha of 24 is just under what
    // counts.
    EXPECT_EQ(SwagItemGallery::ContentHeight(picture), 6);
}

// The gallery of the developer panel dresses a character with each item, as the game does, in rows.
TEST_F(GameTest, TheSwagGalleryDressesACharacterWithEachItemInRows) {
    Boot();
    const Ref<Node> stage = Game().Services().Instantiate(Template("scenes/SwagGallery"));
    auto& gallery = *stage->GetInChildren<SwagItemGallery>();
    gallery.SpawnItems();
    gallery.SpawnItems(); // again: the first grid goes
    const auto cells = gallery.GetNode().Children();
    const auto& items = Get<SwagBoxService>().Catalogue().Items();
    // A second call that kept the first grid would double this count. Items without a prefab take
    // no cell.
    EXPECT_EQ(cells.size(), std::ranges::count_if(items, [](const auto& item) { return bool(item.pigPrefab); }));
    // Cell 6 opens the second row, back at x 0 and one spacing of 2.2 along z; the next cell moves
    // the same distance along x.
    EXPECT_TRUE(Near(cells[6]->Position() - gallery.GetNode().Position(), {0, 0, 2.2f})) << "six to a row";
    EXPECT_TRUE(Near(cells[7]->Position() - cells[6]->Position(), {2.2f, 0, 0}));

    const Ref<Node> crown = gallery.GetNode().Find("gold_crown");
    ASSERT_TRUE(crown && crown->GetInChildren<SkinReferences>());
    const auto caps = crown->GetInChildren<SkinReferences>()->GetSwagHolders(SwagItemType::Cap);
    ASSERT_FALSE(caps.empty());
    EXPECT_EQ(caps[0]->ItemHolder().Children().size(), 1u) << "worn at its mount";
    EXPECT_TRUE(GameLog().Has("[SwagItemGallery] Skipped skin_ram: no pigPrefab."));
    gallery.ClearItems();
    EXPECT_TRUE(gallery.GetNode().Children().empty());
}

} // namespace
} // namespace Vostrelin
