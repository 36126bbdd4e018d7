/*
 * Checks which registered fragments appear in which slot of a holder, and in what order, against a
 * small set of services with its own config. The fixture provides the templates and starts the
 * services; the tests then build holders, register ids and run frames where a change needs them.
 * The tournament object is shared with the services, so a test can flip its flag while they run.
 */
#include "engine/content/Content.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "game/common/TournamentMode.h"
#include "game/ui/fragments/FragmentHolder.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/screens/ScreenInputLockerService.h"
#include "game/ui/screens/ScreenRegistry.h"
#include "game/ui/screens/ScreenService.h"
#include "tests/game/ui/UiFixture.h"

namespace Vostrelin {
namespace {

// Only the active flag varies; the other overrides return empty values or do nothing.
struct Tournament : TournamentMode {
    bool IsActive() const override { return active; }
    std::optional<std::string> MapKey() const override { return {}; }
    Asset<PigFlightConfig> PigConfig() const override { return {}; }
    void DressPig(PigController&, int) const override {}
    void PayIntoWallet(bool, double, std::string_view) override {}
    bool active = false;
};

class Fragments : public UiFixture {
protected:
    Fragments() {
        auto config = std::make_shared<FragmentsConfig>();
        // A higher order stands earlier: 5, 3, 1 puts Test1 before Nitro before Test2. The two
        // entries at 0 tie, but no test expects them side by side.
        for (const auto& [id, order] : {std::pair{FragmentId::Test1, 5},
                                        {FragmentId::Test2, 1},
                                        {FragmentId::Nitro, 3},
                                        {FragmentId::PiggyBank, 0},
                                        {FragmentId::LeaguesBoard, 0}}) {
            const std::string path = "ui/test/fragment_" + EnumName(id);
            // The content goes in under the same path that the config's template names, so the
            // fragment can be built without a file on disk. The path's last part, such as
            // fragment_Test1, is the node name the tests expect.
            Content::Provide(path, ParseJson(R"({"UiRect": {}, "Fragment": {}})"));
            (*config)[id] = {Template(path), order};
        }
        (*config)[FragmentId::Bundles] = {};
        // Bundles has an entry with an empty template and DailyTasks has no entry at all, which
        // gives the tests two different ways for a registered id to have nothing to show.
        services.Instance(config);
        // The service sees this very object through its base type, so setting active in a test
        // needs no new registration.
        services.Instance(tournament).As<TournamentMode>();
        services.Singleton<ScreenRegistry>();
        services.Singleton<ScreenInputLockerService>();
        services.Singleton<ScreenService>();
        services.Singleton<FragmentService>();
        services.Start();
    }

    FragmentService& Service() { return services.Resolve<FragmentService>(); }

    /// A holder whose first slot takes the test fragments and the tournament's, and whose second takes them all.
    Ref<Node> Holder(std::string_view name) {
        // DailyTasks is accepted by the second slot alone, so an empty second slot shows that it
        // was not built, and that the ids both slots accept went to the first.
        Json holder = ParseJson(R"({"UiRect": {}, "FragmentHolder": {"_roots": ["First", "Second"]}, "children": [
            {"name": "First", "UiRect": {}, "FragmentRoot": {"_supportedFragments":
                ["Test1", "Test2", "Nitro", "PiggyBank", "LeaguesBoard", "Bundles"]}},
            {"name": "Second", "UiRect": {}, "FragmentRoot": {"_supportedFragments":
                ["Test1", "Test2", "Nitro", "PiggyBank", "LeaguesBoard", "Bundles", "DailyTasks"]}}]})");
        holder["name"] = std::string(name);
        return services.Instantiate(Template::FromJson(holder),
                                    services.Resolve<UILayerProvider>().GetLayer(UILayerType::Screen));
    }

    // Names come in child order, so comparing the whole vector checks the sequence as well as the
    // content. Children without a Fragment component are left out.
    static std::vector<std::string> Children(const Node& root) {
        std::vector<std::string> names;
        for (const Ref<Node>& child : root.Children())
            if (child->Get<Fragment>()) names.push_back(child->Name());
        return names;
    }

    // Member initializers run before the constructor body, so the pointer is already set when the
    // constructor registers it.
    std::shared_ptr<Tournament> tournament = std::make_shared<Tournament>();
};

TEST_F(Fragments, TheyStandByOrderInTheFirstSlotThatTakesThemAndFollowTheTopHolder) {
    const Ref<Node> lobby = Holder("Lobby");
    // The ids are registered out of display order and Test1 comes twice, so the checks below cover
    // both sorting and the ignored duplicate.
    for (const FragmentId id : {FragmentId::Test2, FragmentId::Test1, FragmentId::Nitro, FragmentId::Test1,
                                FragmentId::Bundles, FragmentId::DailyTasks})
        Service().RegisterFragment(id);
    EXPECT_EQ(log.Count("Fragment registered: Test1"), 1);
    EXPECT_EQ(Children(*lobby->Find("First")),
              (std::vector<std::string>{"fragment_Test1", "fragment_Nitro", "fragment_Test2"}));
    EXPECT_TRUE(Children(*lobby->Find("Second")).empty()) << "no template for the one, no entry for the other";
    EXPECT_TRUE(Service().TryGetFragment<Fragment>(FragmentId::Nitro));

    // A newer active holder takes the fragments over from the lobby, though nothing is registered
    // again; the frame lets that happen.
    const Ref<Node> popup = Holder("Popup");
    runtime.RunFrame();
    EXPECT_TRUE(Children(*lobby->Find("First")).empty());
    EXPECT_EQ(Children(*popup->Find("First")).size(), 3u);
    popup->SetActive(false);
    runtime.RunFrame();
    EXPECT_EQ(Children(*lobby->Find("First")).size(), 3u) << "rebuilt at once on the holder below";

    Service().UnregisterFragment(FragmentId::Nitro);
    // The repeated call must be harmless and leave no second log line.
    Service().UnregisterFragment(FragmentId::Nitro);
    runtime.RunFrame();
    EXPECT_EQ(log.Count("Fragment unregistered: Nitro"), 1);
    EXPECT_EQ(Children(*lobby->Find("First")), (std::vector<std::string>{"fragment_Test1", "fragment_Test2"}));
}

TEST_F(Fragments, TheTournamentHidesSomeAndShowsItsOwnAtTheNextRebuild) {
    const Ref<Node> lobby = Holder("Lobby");
    tournament->active = true;
    Service().RegisterFragment(FragmentId::PiggyBank);
    Service().RegisterFragment(FragmentId::LeaguesBoard);
    // Registration and display are separate: PiggyBank stays registered while the active
    // tournament keeps it out of the slot.
    EXPECT_TRUE(Service().IsFragmentRegistered(FragmentId::PiggyBank));
    EXPECT_EQ(Children(*lobby->Find("First")), (std::vector<std::string>{"fragment_LeaguesBoard"}));

    tournament->active = false;
    // Switching the holder off and on brings about the rebuild that reads the changed flag, and
    // the run after it gives the slot time to return to full alpha.
    lobby->SetActive(false);
    lobby->SetActive(true);
    runtime.RunFor(0.2);
    EXPECT_EQ(Children(*lobby->Find("First")), (std::vector<std::string>{"fragment_PiggyBank"}));
    EXPECT_EQ(lobby->Find("First")->Require<CanvasGroup>().Alpha(), 1) << "the slot shows again once rebuilt";
}

TEST_F(Fragments, NoneTakesOrBlocksTapsWhileTheInterfaceIsLocked) {
    const Ref<Node> lobby = Holder("Lobby");
    Service().RegisterFragment(FragmentId::Test1);
    // The group is fetched before locking, so both checks look at the same component.
    const CanvasGroup& group = Service().TryGetFragment<Fragment>(FragmentId::Test1)->GetNode().Require<CanvasGroup>();
    {
        // The lease holds the lock until the closing brace. No frame runs in between, so the group
        // has to react as soon as the lock is taken and released.
        const auto lease = services.Resolve<UiInteractionLock>().Acquire();
        EXPECT_FALSE(group.IsInteractable() || group.BlocksRaycasts());
    }
    EXPECT_TRUE(group.IsInteractable() && group.BlocksRaycasts());
}

} // namespace
} // namespace Vostrelin
