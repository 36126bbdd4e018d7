/*
 * Boots to the lobby, attaches FlightBots to the current pig, taps start and looks at what the
 * launch produces. The bots are examined twice: 0.1 s after the launch steps for how they are
 * built, then 3 s later for how far they got. The test gives no input between the two, so the
 * second look rests on the bots' own flight.
 */
#include "game/devtools/flight/FlightBots.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/flight/PigController.h"
#include "game/flight/bots/BotFlight.h"
#include "game/levels/LevelController.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

class FlightBotsTest : public GameTest {};

TEST_F(FlightBotsTest, FiveTranslucentBotsSetOffFromThePigAtEachLaunch) {
    BootToLobby();
    Ref<PigController> pig = Get<LevelController>().CurrentPig();
    FlightBots& bots = pig->GetNode().Add<FlightBots>();
    Game().Services().Inject(bots);
    Game().Tap("StartButton");
    PlaySteps("launch");
    Game().Wait(0.1);
    // Fatal on purpose, because the loop below indexes up to element 4.
    ASSERT_EQ(bots.Bots().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const Ref<Node>& bot = bots.Bots()[static_cast<std::size_t>(i)];
        EXPECT_EQ(bot->Name(), fmt::format("Bot {}", i + 1));
        EXPECT_LT(Distance(bot->Position(), pig->GetNode().Position()), 15);
        // Inactive nodes are searched too, so a collider that is merely switched off would also
        // fail.
        EXPECT_FALSE(bot->GetInChildren<Collider>(Search::IncludeInactive)) << "nothing in the level meets them";
        for (const Renderer* renderer : bot->GetAllInChildren<Renderer>(Search::IncludeInactive)) {
            if (renderer->GetNode().Name() == "Trail") continue;
            EXPECT_EQ(renderer->material.color.a, FlightBots::Alpha);
            EXPECT_EQ(renderer->material.blend, BlendMode::Transparent);
            EXPECT_TRUE(renderer->material.depthWrite) << "only the nearest surface shows";
            EXPECT_TRUE(dynamic_cast<const MeshRenderer*>(renderer))
                << renderer->GetNode().Name() << ": only meshes are left of the pig, no particles or wing-tip trails";
        }
    }
    Game().Wait(3);
    int flying = 0;
    for (const Ref<Node>& bot : bots.Bots()) {
        const BotFlight& flight = bot->Require<BotFlight>();
        flying += flight.IsFlying();
        // The bound moves with the pig: if it is at z 400 by now, a bot passes anywhere beyond
        // 250.
        EXPECT_GT(flight.State().position.z, pig->GetNode().Position().z - 150)
            << bot->Name() << " ended on " << (flight.Hit() ? flight.Hit()->GetNode().Name() : "nothing");
    }
    EXPECT_GE(flying, 1) << "without the pig's launch arc, a low shot may meet the ground early";
}

} // namespace
} // namespace Vostrelin
