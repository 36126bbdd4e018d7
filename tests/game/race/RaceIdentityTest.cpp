/*
 * Checks how a racer's identity is made and kept: cleaned and numbered names, generated presets,
 * icons, ids and bot trophies, and the player's own profile across a restart. The first two tests
 * call the rules and the generator directly, with a seeded random source; the last two boot a game
 * and go through `MultiplayerService`.
 */
#include "game/race/RaceIdentity.h"

#include "game/race/MultiplayerService.h"
#include "game/rules/MultiplayerSettings.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

TEST(MultiplayerSettings, NamesAreCleanedAndCutWithoutSplittingACharacter) {
    using namespace MultiplayerSettings;
    struct Case {
        std::string_view in, out;
    };
    // The limit is 16 UTF-16 units. In the third case the cut at 16 leaves a trailing space, which
    // is trimmed too, so 15 letters remain.
    for (const Case c :
         {Case{"  <b>Ann</b>  ", "bAnn/b"}, Case{"\x01\x7f   \t", ""}, Case{"abcdefghijklmno pqrs", "abcdefghijklmno"},
          // 15 letters and a pig: the pig's two units do not fit in 16, and are left out whole.
          Case{"abcdefghijklmno🐷", "abcdefghijklmno"}, Case{"abcdefghijklmn🐷", "abcdefghijklmn🐷"}})
        EXPECT_EQ(SanitizeNickname(c.in), c.out) << c.in;
    // Names are compared without regard to case, and the first free number from 2 up is taken.
    EXPECT_EQ(UniqueNickname("Pig", {"pig"}), "Pig #2");
    EXPECT_EQ(UniqueNickname("Pig", {"pig", "PIG #2"}), "Pig #3");
    // 15 letters and " #2" would make 18 units. The name is cut to 14 letters and loses the space,
    // which gives exactly 16.
    EXPECT_EQ(UniqueNickname("abcdefghijklmno", {"abcdefghijklmno"}), "abcdefghijklmn#2");
    EXPECT_EQ(WithNumber("Bob", 3), "Bob #3");
    EXPECT_EQ(LocationName(26), "CIRCUS");
    // Places without a name of their own are numbered from one, so index 27 becomes 28.
    EXPECT_EQ(LocationName(27), "CITY 28");
    EXPECT_EQ(DefaultRoomName("abcdefghijklmnopqrs"), "abcdefghijklmnop's room");
    EXPECT_TRUE(IsFriendsCode("0000") && IsFriendsCode("9999") && IsFriendsCode("0427"));
    EXPECT_FALSE(IsFriendsCode("123") || IsFriendsCode("12345") || IsFriendsCode("12a4") || IsFriendsCode(" 123") ||
                 IsFriendsCode("042715"));
}

TEST(RaceIdentityGenerator, PresetsFollowTheAvatarAndGuestsAreRecognised) {
    RandomGenerator random(7);
    // Indices wrap round the three names: -1 reaches the third, cleaned to "Max", and 4 lands on
    // the empty second, which yields a guest name. An icon count of 0 is raised to 1.
    const RaceIdentityGenerator generator({"Rosie", "", "  <Max>  "}, 0);
    EXPECT_EQ(generator.IconCount(), 1);
    EXPECT_EQ(generator.NicknameFor(0, random), "Rosie");
    EXPECT_TRUE(generator.NicknameFor(4, random).starts_with("Guest_"));
    EXPECT_EQ(generator.NicknameFor(-1, random), "Max");
    EXPECT_TRUE(generator.IsPreset("max") && generator.IsPreset("Guest_01234") && generator.IsPreset(""));
    // A guest name needs the exact prefix and five digits, whereas listed presets match in any
    // case.
    EXPECT_FALSE(generator.IsPreset("Guest_1234") || generator.IsPreset("guest_01234") || generator.IsPreset("Pig123"));
    const RaceIdentityGenerator six({}, 6);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(six.NextIconIndex(random, {0, 1, 2, 3, 4}), 5);
    EXPECT_EQ(RaceIdentityGenerator::NextId(random, {}).find_first_not_of("0123456789ABCDEF"), std::string::npos);
    for (int i = 0; i < 20; ++i) {
        // The limits may come in either order. Counted from 10 they span -20 to 40, and the low
        // end is held at 0.
        const int trophies = RaceIdentityGenerator::BotTrophies({10, 11}, 30, -30, random);
        EXPECT_TRUE(trophies >= 0 && trophies <= 40) << trophies;
    }
    EXPECT_EQ(RaceIdentityGenerator::BotTrophies({}, 5, 5, random), 5);
}

class RacerIdentityTest : public GameTest {};

TEST_F(RacerIdentityTest, AGeneratedIdentityFollowsTheAvatarUntilTheNameIsChosen) {
    Boot();
    auto& profile = Get<MultiplayerService>();
    const std::string first = profile.Nickname();
    const int icon = profile.IconIndex();
    EXPECT_EQ(first, profile.PresetNickname(icon));
    EXPECT_FALSE(profile.HasChosenNickname());
    EXPECT_TRUE(profile.Icon(icon));

    int changes = 0;
    profile.OnIdentityChanged.Subscribe(&profile, [&changes] { ++changes; });
    // -1 wraps to the last icon. Setting that same icon again below raises no event, so the count
    // stays at 1.
    profile.SetIconIndex(-1);
    EXPECT_EQ(profile.IconIndex(), profile.IconCount() - 1);
    EXPECT_EQ(profile.Nickname(), profile.PresetNickname(profile.IconCount() - 1));
    profile.SetIconIndex(profile.IconCount() - 1);
    EXPECT_EQ(changes, 1);

    profile.SetNickname("  <Ann>  ");
    EXPECT_EQ(profile.Nickname(), "Ann");
    profile.SetNickname("   ");
    EXPECT_EQ(profile.Nickname(), "Ann");

    // A name of the old default form is replaced, unless the player chose it.
    profile.Data().Nickname = "Pig123";
    // The name was written straight into the saved data, so it is reading it back that replaces
    // it.
    EXPECT_NE(profile.Nickname(), "Pig123");
    profile.SetNickname("Pig123");
    profile.MarkNicknameChosen();
    profile.SetIconIndex(2);
    EXPECT_EQ(profile.Nickname(), "Pig123");
    Game().Restart();
    Game().WaitForBoot();
    EXPECT_EQ(Get<MultiplayerService>().Nickname(), "Pig123");
    EXPECT_EQ(Get<MultiplayerService>().IconIndex(), 2);
}

TEST_F(RacerIdentityTest, ARaceDocumentThatDoesNotParseLeavesRacesOnTheirDefaults) {
    // The closing brace is missing. Nothing is taken from the broken text, not even the readable
    // 5: the limit stays at 180.
    options.remoteConfig = Json{{"multiplayer", "{\"race_max_seconds\": 5,"}};
    Boot();
    const MultiplayerConfig& config = Get<MultiplayerService>().Config();
    EXPECT_EQ(config.RaceMaxSeconds, 180);
    EXPECT_EQ(config.RaceCities, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(GameLog().Count("[Multiplayer] Remote config 'multiplayer': unreadable, defaults used: "), 1);
}

} // namespace
} // namespace Vostrelin
