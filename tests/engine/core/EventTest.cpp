/*
 * Checks what an Event does when its handlers change it while it is being raised. Handlers remove
 * themselves and others, subscribe new ones, raise again and even destroy the event. The order of
 * the recorded values shows who heard which raise.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct Listener : Object {
    void Hear(int value) { heard.push_back(value); }
    std::vector<int> heard;
};

TEST(Events, AHandlerMayRemoveItselfAndAnotherAndRaiseAgain) {
    Event<int> event;
    Listener first, removed, added, last;
    // Raise(1) reaches this handler first, which raises 2 before the outer raise goes on. So last
    // hears 2 and then 1, once each although it subscribed twice, while added hears 2 but not the
    // raise already under way.
    event.Subscribe(&first, [&](int value) {
        event.Unsubscribe(&first);
        event.Unsubscribe(&removed, &Listener::Hear);
        event.Subscribe(&added, &Listener::Hear);
        event.Raise(value + 1);
        first.Hear(value);
    });
    event.Subscribe(&removed, &Listener::Hear);
    event.Subscribe(&last, &Listener::Hear);
    event.Subscribe(&last, &Listener::Hear);

    event.Raise(1);

    EXPECT_EQ(first.heard, std::vector{1});
    EXPECT_TRUE(removed.heard.empty());
    EXPECT_EQ(added.heard, std::vector{2});
    EXPECT_EQ(last.heard, (std::vector{2, 1}));
}

TEST(Events, DeadOwnersAreDroppedAndAHandlerMayFreeTheEvent) {
    auto event = std::make_unique<Event<int>>();
    // The listener dies at the end of this statement, so its subscription must no longer count.
    event->Subscribe(std::make_unique<Listener>().get(), &Listener::Hear);
    EXPECT_FALSE(event->HasSubscribers());

    Listener late;
    // Destroys the event from inside its own Raise, which must then stop without calling the
    // handlers that remain.
    event->Subscribe(&event, [&] { event.reset(); });
    event->Subscribe(&late, &Listener::Hear);
    event->Raise(1);
    EXPECT_TRUE(late.heard.empty());
}

} // namespace
} // namespace Engine
