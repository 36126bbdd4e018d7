/*
 * Plays the account screens and promo codes against the embedded server, mostly through the
 * lobby's own buttons. A code goes from the field to the server, its rewards wait in a saved
 * record, and delivery pays them and empties that record, so the tests look at the popup, the
 * balance, the record and the journal in turn. The deletion tests follow the same path from the
 * settings, with and without a working server. Steps that depend on an answer or an animation wait
 * for it first, because taps and checks act on what is on screen at that moment.
 */
#include "engine/animation/Animator.h"
#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/TextInput.h"
#include "game/backend/PlayFabSession.h"
#include "game/backend/account/DeleteAccountPopupView.h"
#include "game/backend/promo/PromoCodeEnterPopupView.h"
#include "game/backend/promo/PromoCodeInput.h"
#include "game/backend/promo/PromoCodesService.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/screens/settings/SettingsPopupView.h"
#include "game/swag/skins/SkinsService.h"
#include "server/Backend.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"

#include <gmock/gmock.h>

namespace Vostrelin {
namespace {

class AccountTest : public GameTest {
protected:
    // Waits for the target before tapping, so a popup still on its way in does not fail the tap.
    void Tap(std::string_view target) {
        Game().WaitFor(target);
        Game().Tap(target);
    }
    void OpenFromSettings(std::string_view button) {
        Tap("SettingsButton");
        Tap(button);
    }
    // Goes through the form twice: "pig@farm" has no dot in its domain and brings up the hint,
    // then ".org" is added to the text already there and the address passes. It returns right
    // after the second confirm, so callers must wait for the outcome themselves.
    void DeleteAccount() {
        OpenFromSettings("DeleteAccountButton");
        Tap("EmailInput");
        Game().Type("pig@farm");
        Tap("ConfirmButton");
        EXPECT_TRUE(Game().IsVisible("EmailHint"));
        Tap("EmailInput");
        Game().Type(".org");
        EXPECT_FALSE(Game().IsVisible("EmailHint")) << "an edit puts the hint away";
        Tap("ConfirmButton");
    }
    double Rubies() { return Get<CurrencyService>().GetBalance(Currency::Rubies); }
    /// In the lobby, with the code "OINK" worth 25 rubies on the server: opens the promo code popup, and gives its
    /// field.
    Node& OpenTheCodeOfRubies() {
        BootToLobby();
        Files::Write(Game().DataDir() / "server/promo_codes.json",
                     R"({"OINK": {"rewards": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 25}]}})");
        OpenFromSettings("PromoCodeButton");
        Game().WaitFor("CodeInput");
        // The field belongs to the open popup, so the reference must not be used once that popup
        // has closed.
        return *Game().Find("CodeInput").front();
    }
};

TEST_F(AccountTest, ATypedCodePaysOnceAlsoAcrossARestart) {
    BootToLobby();
    // The first reward names a skin that does not exist. It must be logged as invalid without
    // holding back the rubies listed after it.
    Files::Write(Game().DataDir() / "server/promo_codes.json", R"({"OINK": {"rewards": [
        {"SkuId": "Skin", "SkinId": "nobody"}, {"SkuId": "Currency", "Currency": "Rubies", "Amount": 25}]}})");
    const double before = Rubies();
    OpenFromSettings("PromoCodeButton");
    Game().WaitFor("CodeInput");
    Game().Wait(0.1);
    // Nothing taps the field first, so this also needs the popup to open with its field ready for
    // typing. The text " oin" is refused, and adding "k " makes " oink ", which matches "OINK"
    // once its spaces and case are evened out.
    Game().Type(" oin");
    Tap("RedeemButton");
    Game().WaitFor("\"Invalid code\"");
    Tap("CodeInput");
    Game().Type("k ");
    Tap("RedeemButton");
    Game().WaitFor("\"Code redeemed!\"");
    Game().WaitUntil([&] { return Rubies() == before + 25; }, "the reward");
    EXPECT_TRUE(GameLog().Has("Invalid reward"));

    Game().KillAndRestart();
    Game().WaitForState("LobbyState");
    // Killed while its last reward was shown, the redemption is still on record, emptied; the lobby clears it.
    Game().WaitUntil([&] { return !Get<PromoCodesService>().HasPending(); }, "the emptied redemption to go");
    // The service is fetched anew after the restart. The used code is refused, nothing is queued,
    // and the balance stays at 25 above the start.
    EXPECT_EQ(Await(Get<PromoCodesService>().RedeemAsync("OINK")).Display, PromoRedeemResult::AlreadyUsed);
    EXPECT_FALSE(Get<PromoCodesService>().HasPending());
    EXPECT_EQ(Rubies(), before + 25);
}

TEST_F(AccountTest, AnsweredCodesWaitInTheRecordAndUsedUpOnesNeedNoServer) {
    BootToLobby();
    Files::Write(Game().DataDir() / "server/promo_codes.json", R"({"OINK": {"campaign": "spring", "rewards": [
        {"SkuId": "Currency", "Currency": "Rubies", "Amount": 5}, {"SkuId": "Currency", "Currency": "Coins", "Amount": 9}]},
        "NINJA": {"rewards": [{"SkuId": "Skin", "SkinId": "ninja"}]}})");
    auto& promoCodes = Get<PromoCodesService>();
    // Asked for by no popup, the rewards stay owed: every one of them is counted.
    EXPECT_EQ(Await(promoCodes.RedeemAsync("oink")).Display, PromoRedeemResult::Success);
    EXPECT_EQ(promoCodes.PendingRewardCount(), 2);
    EXPECT_THAT(promoCodes.DevDescribe("-"), testing::HasSubstr("Pending rewards: 2"));
    // The server's replay of a redemption still owed here queues nothing more, and says what the rewards will do.
    const PromoRedeemOutcome replay = Await(promoCodes.RedeemAsync("OINK"));
    EXPECT_EQ(replay.Result, PromoRedeemResult::AlreadyUsed);
    EXPECT_TRUE(replay.Replay);
    EXPECT_EQ(replay.Display, PromoRedeemResult::Success);
    EXPECT_FALSE(replay.Enqueued);
    EXPECT_EQ(promoCodes.PendingRewardCount(), 2);

    // Unlocked before the code is redeemed, so the server's answer is Success while the player is
    // told the skin is already owned.
    Get<SkinsService>().ForceUnlock("ninja");
    const PromoRedeemOutcome owned = Await(promoCodes.RedeemAsync("ninja"));
    EXPECT_EQ(owned.Result, PromoRedeemResult::Success);
    EXPECT_EQ(owned.Display, PromoRedeemResult::AlreadyOwned);
    EXPECT_TRUE(owned.Enqueued) << "owned or not, what the server granted is queued";
    EXPECT_EQ(PromoCodeMessages::For(owned.Display, 1), "You already own this");
    EXPECT_EQ(promoCodes.PendingRewardCount(), 3);

    // A code in this local list is answered without a request, which is why its event below has a
    // latency of 0. The entry "OLD-1" matches the typed " old-1" after cleaning.
    promoCodes.Data().UsedPromoCodes = {"OLD-1"};
    const PromoRedeemOutcome legacy = Await(promoCodes.RedeemAsync(" old-1"));
    EXPECT_EQ(legacy.Display, PromoRedeemResult::AlreadyUsed);
    EXPECT_EQ(legacy.Kind, "legacy");
    Game().Wait(0.1);
    const std::vector<Json> events = JournalEvents("promo_code_redeemed");
    // One event for each call so far: oink, its replay, ninja and old-1. Refused and replayed
    // codes are journaled too.
    ASSERT_EQ(events.size(), 4);
    const Json& event = events.back()["params"];
    EXPECT_EQ(event["latency_ms"], 0);
    EXPECT_EQ(event["campaign"], "old-1");
    EXPECT_EQ(promoCodes.PendingRewardCount(), 3);

    const double rubies = Rubies();
    // Text that cannot be parsed joins the last redemption. Delivery must count it and go on:
    // rubies and coins are the 2 granted, the owned ninja the 1 skipped, and this the 1 invalid.
    promoCodes.Data().Pending.back().Rewards.push_back("{not a reward");
    const PromoDeliveryReport report = Await(promoCodes.DeliverPendingAsync());
    EXPECT_EQ(std::tuple(report.Granted, report.SkippedOwned, report.Invalid), std::tuple(2, 1, 1));
    EXPECT_FALSE(promoCodes.HasPending());
    EXPECT_EQ(Rubies(), rubies + 5);
    // The first delivery emptied the record, so a second one finds nothing to pay.
    EXPECT_EQ(Await(promoCodes.DeliverPendingAsync()).Granted, 0);
    Game().Wait(0.1);
    EXPECT_EQ(JournalEvents("promo_reward_invalid").size(), 1u);
    std::vector<std::string> statuses;
    for (const Json& delivered : JournalEvents("promo_reward_granted"))
        statuses.push_back(delivered["params"]["status"]);
    // The broken reward has an event of its own, so only three statuses appear, in the order the
    // rewards were queued.
    EXPECT_EQ(statuses, (std::vector<std::string>{"granted", "granted", "already_owned"}));
}

TEST_F(AccountTest, TheCodeFieldKeepsACodeAndOneRedemptionRunsAtATime) {
    Node& field = OpenTheCodeOfRubies();
    const double before = Rubies();
    TextInput& input = field.Require<TextInput>();
    PromoCodeEnterPopupView& view = *field.GetInParent<PromoCodeEnterPopupView>();
    Text& status = *Game().Find("Status/Label").front()->Get<Text>();
    EXPECT_EQ(input.characterLimit, PromoCodeInput::MaxRawLength);

    input.SetText(" oink\r\n");
    EXPECT_EQ(input.GetText(), "oink");
    // Thirteen letters go in and twelve stay: the field cuts a code to its longest allowed length
    // even when the text is set directly.
    input.SetText("abcdefghijklm");
    EXPECT_EQ(input.GetText(), "abcdefghijkl");

    input.SetText("");
    Tap("RedeemButton");
    Game().WaitFor("\"Enter a promo code\"");
    EXPECT_TRUE(Game().CanTap("RedeemButton"));
    input.SetText("OIN");
    EXPECT_EQ(status.GetText(), "") << "typing hides the last message";

    input.SetText("oink");
    // Raising the event goes round the button, which is shut while a request runs. That is the
    // only way for the second press below to reach the handler.
    view.RedeemClicked.Raise();
    EXPECT_EQ(status.GetText(), "Checking...");
    EXPECT_FALSE(Game().CanTap("RedeemButton"));
    // "oinks" is no code on the server, so the success that follows shows that the running request
    // kept the text it started with.
    input.SetText("oinks");
    EXPECT_EQ(status.GetText(), "Checking...") << "an answer is on its way";
    view.RedeemClicked.Raise();
    Game().WaitFor("\"Code redeemed!\"");
    // The button stays shut after a success, whereas the empty field above left it open for
    // another try.
    EXPECT_FALSE(Game().CanTap("RedeemButton"));
    Game().WaitUntil([&] { return Rubies() == before + 25; }, "the reward");
    EXPECT_FALSE(Game().IsVisible("CodeInput"));
    Game().Wait(0.1);
    EXPECT_EQ(JournalEvents("promo_code_redeemed").size(), 1u) << "the second press found the first still running";
}

TEST_F(AccountTest, ACodeRedeemedAsThePopupClosesStillPays) {
    Node& field = OpenTheCodeOfRubies();
    const double before = Rubies();
    field.Require<TextInput>().SetText("oink");
    // The close button is tapped straight after the request starts, so the popup may be gone
    // before the answer comes. The payment must not depend on the popup being there.
    field.GetInParent<PromoCodeEnterPopupView>()->RedeemClicked.Raise();
    Tap("CloseButton");
    Game().WaitUntil([&] { return Rubies() == before + 25; }, "the reward");
    EXPECT_FALSE(Game().IsVisible("CodeInput"));
}

TEST_F(AccountTest, ThePromoCodeTakesTheSettingsPlaceUntilItCloses) {
    BootToLobby();
    OpenFromSettings("PromoCodeButton");
    Game().WaitFor("CodeInput");
    // Gives the popups time to finish their change before visibility is checked; the same wait
    // follows the close.
    Game().Wait(0.5);
    EXPECT_FALSE(Game().IsVisible("\"SETTINGS\""));
    EXPECT_FALSE(Game().CanTap("WorldMapButton"));
    Tap("CloseButton");
    Game().Wait(0.5);
    EXPECT_FALSE(Game().IsVisible("CodeInput"));
    EXPECT_TRUE(Game().IsVisible("\"SETTINGS\""));
    EXPECT_TRUE(Game().CanTap("WorldMapButton"));
}

// The settings open through their animator, the frame growing from 0.6 of its size as the popup fades in, and close
// through it again; so does the deletion's popup opened from them.
TEST_F(AccountTest, TheSettingsAndTheDeletionOpenAndCloseThroughTheirAnimators) {
    BootToLobby();
    // The null argument only carries the view's type and is never dereferenced. The scene is
    // searched on each call, and the result is null when no such view exists.
    const auto animatorOf = []<class View>(View*) -> Animator* {
        const auto views = Scene::Current().FindAll<View>();
        return views.empty() ? nullptr : views.front()->GetNode().template Get<Animator>();
    };
    Tap("SettingsButton");
    // Short enough to catch the opening halfway, where the frame's scale lies strictly between 0.6
    // and 1. A longer wait would find it already at full size.
    Game().Wait(0.08);
    Animator* settings = animatorOf(static_cast<SettingsPopupView*>(nullptr));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->IsInState("Open"));
    const Node& frame = *settings->GetNode().Find("Frame");
    EXPECT_GT(frame.LocalScale().x, 0.6f);
    EXPECT_LT(frame.LocalScale().x, 1);
    Game().Wait(0.5);
    EXPECT_NEAR(frame.LocalScale().x, 1, 1e-3);
    EXPECT_EQ(frame.Get<CanvasGroup>()->Alpha(), 1);
    EXPECT_TRUE(Game().IsVisible("\"User Id: " + Get<UserService>().UserId() + "\""));

    Tap("DeleteAccountButton");
    // The view must still exist this soon after the tap, and be gone 0.6 s later. From then on the
    // settings pointer above must not be used.
    Game().Wait(0.05);
    EXPECT_FALSE(Scene::Current().FindAll<SettingsPopupView>().empty()) << "the settings close through their animator";
    Game().Wait(0.6);
    EXPECT_TRUE(Scene::Current().FindAll<SettingsPopupView>().empty());
    Animator* deletion = animatorOf(static_cast<DeleteAccountPopupView*>(nullptr));
    ASSERT_NE(deletion, nullptr);
    EXPECT_TRUE(deletion->IsInState("Open"));
    Tap("CloseButton");
    Game().Wait(0.05);
    // Read while the popup is still playing its close; after the next wait its animator may no
    // longer exist.
    EXPECT_TRUE(deletion->IsInState("Closed"));
    Game().Wait(0.6);
    EXPECT_FALSE(Game().IsVisible("EmailInput"));
}

// Cancel goes back to the settings; the close button leaves the player in the lobby. Neither deletes a thing.
TEST_F(AccountTest, TheDeletionsCancelReturnsToTheSettingsAndItsCloseButtonDoesNot) {
    BootToLobby();
    // Kept to show at the end that the same user is still signed in.
    const std::string userId = Get<UserService>().UserId();
    OpenFromSettings("DeleteAccountButton");
    Tap("CancelButton");
    Game().WaitFor("\"SETTINGS\"");
    Game().Wait(0.5);
    EXPECT_FALSE(Game().IsVisible("EmailInput"));
    Tap("DeleteAccountButton");
    Tap("CloseButton");
    Game().Wait(1);
    EXPECT_FALSE(Game().IsVisible("EmailInput"));
    EXPECT_FALSE(Game().IsVisible("\"SETTINGS\""));
    EXPECT_EQ(Get<UserService>().UserId(), userId);
    EXPECT_TRUE(JournalEvents("account_deletion_request").empty());
}

TEST_F(AccountTest, DeletingTheAccountRemovesTheServersCopy) {
    options.remoteConfig["promo_codes"]["transport"] = " Function ";
    BootToLobby();
    const std::string userId = Get<UserService>().UserId();
    DeleteAccount();
    Game().WaitFor("\"has been deleted\"");
    Game().Wait(0.1);
    EXPECT_FALSE(Preferences::HasKey("Currency"));
    // The id was taken before the deletion, so this shows that the request was journaled under the
    // account being deleted.
    EXPECT_EQ(JournalEvents("account_deletion_request").at(0)["params"]["userId"], userId);

    // The deletion also cleared the local id, so the old one is put back to ask the server for
    // that account's data. An empty object means nothing is left there.
    Get<UserService>().Data().UserId = userId;
    EXPECT_EQ(Await(Get<PlayFabSession>().GetUserDataAsync({}, {}, {})).Data["Data"], Json::object());
}

TEST_F(AccountTest, ADeletionThatTheServerDidNotConfirmSaysSo) {
    BootToLobby();
    // Requests under this path fail from here on, so the deletion cannot be confirmed. The local
    // user id is cleared all the same, and the popup has to say what happened.
    Game().EmbeddedServer().SetFault({.kind = Server::Fault::Kind::Down, .pathPrefix = "/Client/"});
    DeleteAccount();
    Game().WaitFor("\"was not confirmed\"");
    EXPECT_EQ(Get<UserService>().UserId(), "");
    // The key is held for a moment before its release, so that the game has time to see it down.
    // The message must stay up regardless.
    Input::SendKey(Key::Escape, true);
    Game().Wait(0.1);
    Input::SendKey(Key::Escape, false);
    Game().Wait(1);
    EXPECT_TRUE(Game().IsVisible("\"was not confirmed\"")) << "there is no way out";
}

TEST(AccountInput, CodesAreCleanedAndAddressesChecked) {
    // The zero-width space inside the code is dropped along with the outer space and line break,
    // while the hyphen stays.
    EXPECT_EQ(PromoCodeInput::Clean(" ab\u200Bc-1\n"), "abc-1");
    EXPECT_EQ(PromoCodeInput::Clean("abcdefghijklmn"), "abcdefghijkl");
    // A coupon has ten letters or digits, hyphens not counted: 3 + 4 + 3 in the first. The others
    // below have 8, 9 and 11, and the last has ten but starts with a hyphen.
    for (const char* coupon : {"abc-defg-hij", "AB1CDEFGH2", "abc-defghij"})
        EXPECT_TRUE(PromoCodeInput::LooksLikeCoupon(coupon)) << coupon;
    for (const char* other : {"oinkoink", "abc-defg-hi", "abc-defg-hij1", "-abcdefghij"})
        EXPECT_FALSE(PromoCodeInput::LooksLikeCoupon(other)) << other;
    // Letters outside the Latin alphabet are allowed on both sides of the @, as are several dots
    // in the domain.
    for (const char* good : {"a.b-c@x-y.co.uk", "свин_1@ферма.рф"})
        EXPECT_TRUE(DeleteAccountPopupView::ValidateEmail(good)) << good;
    // Refused in turn: an empty text, a leading space, a one-letter ending, an empty part between
    // dots, no name, two @ signs and none at all.
    for (const char* bad : {"", " a@b.cc", "a@b.c", "a@b..cc", "@b.cc", "a@b@c.dd", "ab.cc"})
        EXPECT_FALSE(DeleteAccountPopupView::ValidateEmail(bad)) << bad;
}

} // namespace
} // namespace Vostrelin
