/*
 * Checks buying, wearing, locking and ranking skins through the services of a booted game, and the
 * lookup and hiding rules of a skins database built from inline JSON. The first two tests share
 * the wallet, the save and SkinsService with the running game, so their steps depend on order:
 * what is bought or unlocked early decides what later lines expect. Remote settings go into
 * options before Boot. The last test needs just Launch and a database of its own.
 */
#include "game/economy/CurrencyService.h"
#include "game/saving/SaveController.h"
#include "game/swag/skins/SkinsService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

using SkinsTest = GameTest;

TEST_F(SkinsTest, ABoughtSkinIsPaidForOnceAndWornUntilItIsLocked) {
    Boot();
    auto& skins = Get<SkinsService>();
    auto& wallet = Get<CurrencyService>();
    const SkinConfig& goat = skins.GetById("goat");
    int changes = 0;
    // The counter ends at 2: one change for putting the goat on and one for falling back to the
    // pig, so the second Select of the same skin must not count.
    skins.OnSkinChanged.Subscribe(this, [&] { ++changes; });

    EXPECT_FALSE(skins.TryBuy(goat));
    const double before = wallet.GetBalance(goat.currency);
    // Twice the cost leaves enough for a second purchase, so the second TryBuy is refused because
    // the skin is owned and not for want of money.
    wallet.Add(goat.currency, 2.0 * static_cast<double>(goat.cost));
    EXPECT_TRUE(skins.TryBuy(goat));
    EXPECT_FALSE(skins.TryBuy(goat));
    EXPECT_EQ(wallet.GetBalance(goat.currency), before + static_cast<double>(goat.cost));

    skins.Select("goat");
    skins.Select("goat");
    // Reading the save back from prefs drops what was held in memory, so the goat survives just if
    // Select had stored it.
    Get<SaveController>().ReloadFromPrefs();
    skins.Load();
    EXPECT_EQ(skins.SelectedCharacter(), SkinCharacter::Goat);

    skins.Lock(skins.SelectedSkinId());
    EXPECT_EQ(skins.SelectedSkinId(), "pig");
    EXPECT_EQ(changes, 2);

    // Written past Select, while the goat is locked, so Load itself has to notice and put the pig
    // back into the save.
    Get<SaveController>().GameData().selectedSkinId = "goat";
    skins.Load();
    EXPECT_EQ(Get<SaveController>().GameData().selectedSkinId, "pig") << "a skin that is not owned is not worn";
    EXPECT_FALSE(skins.FindSkin("camel"));
}

TEST_F(SkinsTest, TheProgressSkinIsTheHighestOwnedOfTheSameCharacter) {
    options.remoteConfig["tamagochi"] = ParseJson(R"({"SkinUnlockLevels": {"spotty": 5, "boar": 10}})");
    Boot();
    auto& skins = Get<SkinsService>();
    const SkinConfig& pig = skins.GetDefaultSkin();
    const SkinConfig& spotty = skins.GetById("spotty");
    const SkinConfig& boar = skins.GetById("boar");
    ASSERT_EQ((std::array{spotty.UnlockTamagochiLevel(), boar.UnlockTamagochiLevel()}), (std::array{5, 10}));
    EXPECT_EQ(skins.ProgressSkinIdOf(pig), "pig");

    skins.ForceUnlock("spotty");
    skins.ForceUnlock("goat");
    EXPECT_EQ(skins.ProgressSkinIdOf(pig), "spotty");
    EXPECT_EQ(skins.ProgressSkinIdOf(boar), "boar") << "nothing owned above it";
    EXPECT_EQ(skins.ProgressSkinIdOf(skins.GetById("goat")), "goat") << "another character's skins do not count";
    skins.ForceUnlock("boar");
    EXPECT_EQ(skins.ProgressSkinIdOf(pig), "boar");
    EXPECT_EQ(skins.ProgressSkinIdOf(spotty), "boar");
}

TEST_F(SkinsTest, AHiddenBaseSkinHidesThoseThatGrowOutOfIt) {
    Launch();
    Content::Provide("config/test_skins", ParseJson(R"({"_defaultSkin": "config/skins/pig", "_skins": [
        {"skinId": "ram", "character": "Goat", "unlockTamagochiLevel": 3, "skinPrefab": "skins/goat"}, null,
        "config/skins/goat", {"skinId": "boar", "unlockTamagochiLevel": 5, "skinPrefab": "skins/pig"}]})"));
    SkinsDatabase& database = *Content::Load<SkinsDatabase>("config/test_skins");
    const SkinConfig& ram = database.GetById("ram");
    EXPECT_EQ(database.BaseSkinIdOf(ram), "goat");
    // With an unlock level of 3, level 2 gives 0, level 5 gives 5 - 3 = 2, and level 9 would give
    // 6 but stops at 5.
    EXPECT_EQ((std::array{ram.GetSkinLevel(2), ram.GetSkinLevel(5), ram.GetSkinLevel(9)}), (std::array{0, 2, 5}));

    // The filter hides whatever it is asked about, yet both pigs stay: the default skin is exempt,
    // and so is the boar that grows out of it.
    database.SetHiddenFilter([](const std::string&) { return true; });
    EXPECT_TRUE(database.SkinsOf(SkinCharacter::Goat).empty());
    EXPECT_EQ(database.SkinsOf(SkinCharacter::Pig).size(), 2u);
    EXPECT_EQ(database.GetById("ram").skinId, "pig");
}

} // namespace
} // namespace Vostrelin
