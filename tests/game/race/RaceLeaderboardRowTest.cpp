/*
 * Binds a single leaderboard row again and again, as a pool would, and checks after each binding
 * that nothing of the previous one is left. The cases run in order on the same nodes, so each
 * starts from the state the last one left behind.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/race/ui/RaceLeaderboardPopupView.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

using RaceBoardRowTest = EngineTest;

// One pooled row bound in turn as others', the player's and loading rows: the player's shows its own picture, and
// whatever row it is bound to next gets the background's own back.
TEST_F(RaceBoardRowTest, ThePlayersRowShowsItsOwnPictureAndAPooledRowGetsItsOwnBack) {
    const Ref<Node> canvas = Spawn(R"({"Canvas":{}})");
    const Ref<Node> node = Spawn(R"({"use": "ui/race/leaderboard_row"})", canvas);
    runtime.RunFor(0.05);
    auto& row = node->Require<RaceLeaderboardRowView>();
    const Image& background = node->Find("Body")->Require<Image>();
    const Text& rank = node->Find("Body/Rank")->Require<Text>();
    const Text& nickname = node->Find("Body/Nickname")->Require<Text>();
    const Node& medal = *node->Find("Body/Medal");
    // Copied before the first binding, while the background still has the template's picture.
    const Sprite own = background.GetSprite();

    struct Case {
        std::optional<RaceLeaderboardEntry> entry; // none: still loading, at the rank given
        bool me;
        std::string rank, nickname;
        bool medal;
    };
    // The order matters: the player's rows come second to fourth, so the fifth case has to restore
    // the background. The third has rank 6 but place 4 and expects "4", so the place is what is
    // written.
    for (const Case& c :
         {Case{RaceLeaderboardEntry{.Rank = 2, .Place = 2, .Nickname = "Ann", .Trophies = 40}, false, "2", "Ann", true},
          Case{std::nullopt, true, "6", "...", false},
          Case{RaceLeaderboardEntry{.Rank = 6, .Place = 4, .Nickname = "<b>Me</b>", .Trophies = 9}, true, "4",
               "<b>Me</b>", false},
          Case{RaceLeaderboardEntry{.Nickname = "Far"}, true, "N/A", "Far", false},
          Case{RaceLeaderboardEntry{.Nickname = "Away", .Beyond = 2'000'000}, false, "2M+", "Away", false},
          Case{std::nullopt, false, "9", "...", false}}) {
        SCOPED_TRACE(c.nickname + (c.me ? ", the player's" : ""));
        row.SetMe(c.me);
        if (c.entry)
            row.Bind(*c.entry, {}, c.entry->Nickname);
        else
            row.BindLoading(std::stoi(c.rank));
        // Rank text doubles as input for loading rows, so those cases need a number there.
        EXPECT_EQ(background.GetSprite(), c.me ? Sprite("style:selected") : own);
        EXPECT_EQ(background.GetColor(), Color(1, 1, 1, 1)) << "no tint on either";
        EXPECT_EQ(rank.GetText(), c.rank);
        // The medal replaces the rank text on screen, yet the hidden text is still filled in, as
        // "2" in the first case.
        EXPECT_EQ(rank.GetNode().IsActiveSelf(), !c.medal);
        EXPECT_EQ(medal.IsActiveSelf(), c.medal);
        // A bound name is wrapped so that tags typed in it, as in "<b>Me</b>", show as plain
        // characters; the loading dots are not wrapped.
        EXPECT_EQ(nickname.GetText(), c.entry ? "<noparse>" + c.nickname + "</noparse>" : c.nickname);
    }
}

} // namespace
} // namespace Vostrelin
