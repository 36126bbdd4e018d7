/*
 * Checks the order in which a request stores its state and notifies its listeners. A purchase
 * celebration is kept as pending only if nobody is subscribed, while the arguments of a buy
 * request are stored in either case.
 */
#include "game/common/GameEvents.h"

#include <gtest/gtest.h>

namespace Vostrelin {
namespace {

TEST(GameEvents, ACelebrationWaitsForTheLobbyOnlyWhileNobodyListens) {
    GameEvents events;
    events.RequestPurchaseCelebration();
    EXPECT_TRUE(events.PendingPurchaseCelebration);

    // Cleared by hand, so that a flag still false at the end shows that the listened request did
    // not set it.
    events.PendingPurchaseCelebration = false;
    int celebrations = 0;
    events.OnPurchaseCelebrationRequested.Subscribe(&events, [&] { ++celebrations; });
    events.RequestPurchaseCelebration();
    EXPECT_EQ(celebrations, 1);
    EXPECT_FALSE(events.PendingPurchaseCelebration);
}

TEST(GameEvents, TheShowcaseReadsTheLatestRequestsArgumentsEvenWhenNobodyListens) {
    GameEvents events;
    events.RequestBuy(true, true, true);
    EXPECT_TRUE(events.BuyFromTamagochi && events.BuyWithDiscount && events.BuyForced);

    bool fromPetRoom = true;
    events.OnBuyStateRequested.Subscribe(&events, [&] { fromPetRoom = events.BuyFromTamagochi; });
    events.RequestBuy(false);
    EXPECT_FALSE(fromPetRoom) << "the flags are set before the request is raised";
    EXPECT_FALSE(events.BuyWithDiscount || events.BuyForced);
}

} // namespace
} // namespace Vostrelin
