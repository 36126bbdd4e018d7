/*
 * Checks how worn items are placed: a pose component picks the best entry for the skin and part
 * above it, and a mount blends itself and its items between a narrow and a wide pose. The first
 * two tests spawn small JSON trees in the bare engine and run frames by hand or call the holder
 * directly. The last boots the game and dresses real skins through SwagBoxService, so it also
 * covers the authored poses.
 */
#include "game/swag/SwagItemSkinPose.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagPigSkinItemHolder.h"
#include "game/swag/skins/SkinReferences.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

using SwagItemSkinPoseTest = EngineTest;

// An item fits itself to the skin and the part that it hangs under, and rises with the skin's head as it widens.
TEST_F(SwagItemSkinPoseTest, TheBestNamedPoseWinsAndTheItemFollowsTheBodyOnlyPastHalfAPoint) {
    // The z of each entry tells which one won: 3 for skin and part, 2 for the skin, 1 for the
    // part, 9 for the entry that names neither. The names differ in case from the nodes on
    // purpose, since matching ignores case.
    const Ref<Node> skin = Spawn(R"({"name": "Unicorn_Skin", "model": "pig", "children": [
        {"name": "Hat", "children": [{"name": "Cap", "SwagItemSkinPose": {"_model": "Model", "_followShape": "head",
            "_default": {"position": [0, 1, 0]}, "_skins": [
                {"position": [0, 0, 9]},
                {"skinNameContains": "unicorn", "partName": "HAT", "position": [0, 0, 3]},
                {"skinNameContains": "UNICORN", "position": [0, 0, 2], "shapeOffset": [0, 1, 0]},
                {"partName": "hat", "position": [0, 0, 1]}]},
          "children": [{"name": "Model"}]}]},
        {"name": "Back"}]})");
    const Ref<Node> cap = skin->Find("Hat/Cap");
    const Ref<Node> model = skin->Find("Hat/Cap/Model");
    runtime.RunFrame();
    EXPECT_EQ(model->LocalPosition(), Vector3(0, 0, 3)) << "skin and part beat the skin alone, which beats the part";

    // Under Back the part no longer fits, so just the skin's own entry is left. It is also the one
    // with a shapeOffset, which the weights below need.
    cap->SetParent(skin->Find("Back"));
    runtime.RunFrame();
    EXPECT_EQ(model->LocalPosition(), Vector3(0, 0, 2));

    auto& body = skin->Require<SkinnedMeshRenderer>();
    const int head = body.BlendShapeIndex("head");
    // The height is the offset of 1 times weight / 100. From 40 to 40.4 is under half a point, so
    // 0.4 stays. Then 40.6 is measured from the 40 last applied, not from 40.4, and 0.6 is enough
    // to move it to 0.406.
    for (const auto& [weight, height] : {std::pair{40.0f, 0.4f}, std::pair{40.4f, 0.4f}, std::pair{40.6f, 0.406f}}) {
        body.SetBlendShapeWeight(head, weight);
        runtime.RunFrame();
        EXPECT_FLOAT_EQ(model->LocalPosition().y, height) << weight;
    }

    // The entry without any names does not match here either, or z would be 9.
    cap->SetParent(Spawn(R"({"name": "Pony"})"));
    runtime.RunFrame();
    EXPECT_EQ(model->LocalPosition(), Vector3(0, 1, 0)) << "nothing matches: the default, and no body to follow";
}

// A hat worn by the unicorn sits back behind its horn, and each fitted hat keeps a model of its own, by which the
// daily shop tells it from the others.
// A mount blends from the pose it was made in, whatever moved it before its first blend, and takes its items along.
TEST_F(SwagItemSkinPoseTest, AMountBlendsFromItsPoseAtCreationAndReplacesItsItems) {
    const Ref<Node> mount = Spawn(R"({"name": "CapHolder", "position": [0, 1, 0], "SwagPigSkinItemHolder": {
        "_wide": {"position": [0, 3, 0]},
        "_itemPoses": {"cap": {"position": [1, 0, 0], "wide": {"position": [3, 0, 0], "scale": 2}}, "ring": {},
        "hat": {"scale": [0, 0, 0], "wide": {"scale": 3}}, "": {"position": [9, 9, 9]}}}})");
    auto& holder = mount->Require<SwagPigSkinItemHolder>();
    const Ref<Node> cap = Spawn(R"({"name": "Cap"})", mount);
    const Ref<Node> ring = Spawn(R"({"name": "Ring", "position": [5, 5, 5]})", mount);
    // Moves the mount away from its made height of 1 before any blend. Were the blend to start
    // from here, half way would give 4 and not the 2 expected below.
    mount->SetLocalPosition({0, 5, 0});
    EXPECT_EQ(holder.ItemPoseOf("cap").value().position, Vector3(1, 0, 0)) << "the narrow pose";
    EXPECT_FALSE(holder.ItemPoseOf("crown"));
    EXPECT_FALSE(holder.ItemPoseOf("")) << "an item without an id has no pose";
    ASSERT_TRUE(holder.PoseItem(*cap, "cap"));
    ASSERT_TRUE(holder.PoseItem(*ring, "ring"));
    EXPECT_EQ(mount->LocalPosition(), Vector3(0, 5, 0)) << "posing an item leaves the mount where it is";
    EXPECT_FALSE(holder.PoseItem(*cap, "crown"));
    EXPECT_FALSE(holder.PoseItem(*cap, ""));
    EXPECT_EQ(holder.ItemPoseOf("hat").value().scale, VectorOne) << "a scale of zero is left unset";
    const Ref<Node> hat = Spawn(R"({"name": "Hat"})", mount);
    ASSERT_TRUE(holder.PoseItem(*hat, "hat"));
    EXPECT_EQ(hat->LocalScale(), VectorOne);

    // Half way the mount is at 1 + (3 - 1) * 0.5 = 2, and the cap's scale at 1.5. Blends of 2 and
    // -1 are held to 1 and 0, so they give the plain wide and narrow poses.
    const std::tuple<float, float, float, float> cases[] = {
        // blend, mount height, cap x, cap scale
        {0.5f, 2, 2, 1.5f},
        {2, 3, 3, 2},
        {-1, 1, 1, 1},
    };
    for (const auto& [blend, height, x, scale] : cases) {
        holder.ApplyBlend(blend);
        EXPECT_FLOAT_EQ(mount->LocalPosition().y, height) << blend;
        EXPECT_FLOAT_EQ(cap->LocalPosition().x, x) << blend;
        EXPECT_FLOAT_EQ(cap->LocalScale().x, scale) << blend;
        // The ring was spawned at (5, 5, 5); its empty pose has put it at the origin.
        EXPECT_EQ(ring->LocalPosition(), Vector3(0)) << "a pose without a wide one stays narrow";
    }
}

TEST_F(GameTest, OnTheUnicornAHatSitsBehindTheHornAndEachHatKeepsItsOwnModel) {
    Boot();
    const SwagBoxService& swag = Get<SwagBoxService>();
    std::set<std::string> models;
    // The insert reports false for a path already seen, which fails the test with the id of the
    // second item.
    for (const SwagBoxItemConfig& item : swag.Catalogue().Items())
        if (item.pigPrefab) EXPECT_TRUE(models.insert(item.pigPrefab.Path()).second) << item.id;

    // The pig is the control: the same cap must sit at 0 there, so the shift of -0.14 belongs to
    // the unicorn.
    for (const auto& [skin, z] : {std::pair{"skins/unicorn", -0.14f}, std::pair{"skins/pig", 0.0f}}) {
        const Ref<Node> rig = Game().Services().Instantiate(Template(skin));
        swag.DressLook(*rig->Get<SkinReferences>(), SkinCharacter::Pig, {"ball_cap"});
        // Lets frames pass, since the item fits itself as the game runs and not inside DressLook.
        Game().Wait(0.05);
        const auto* fit = rig->GetInChildren<SwagItemSkinPose>();
        ASSERT_TRUE(fit) << skin;
        EXPECT_FLOAT_EQ(fit->GetNode().Find("Model")->LocalPosition().z, z) << skin;
        rig->Destroy();
    }
}

} // namespace
} // namespace Vostrelin
