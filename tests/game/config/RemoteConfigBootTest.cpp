/*
 * Boots the whole game, expects it to play on the server's settings, and then runs the pig
 * progress migration, after which save data must exist.
 */
#include "game/config/RemoteConfigLoader.h"
#include "game/economy/upgrades/migration/PigProgressMigrationService.h"
#include "game/saving/SaveController.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

using RemoteConfigBootTest = GameTest;

TEST_F(RemoteConfigBootTest, TheGameBootsOnItsServersSettingsAndCanMigrateItsSave) {
    Boot();
    EXPECT_EQ(Get<RemoteConfigLoader>().BootOrigin(), "remote");
    Get<PigProgressMigrationService>().Run();
    EXPECT_TRUE(Get<SaveController>().HasSaveData());
}

} // namespace
} // namespace Vostrelin
