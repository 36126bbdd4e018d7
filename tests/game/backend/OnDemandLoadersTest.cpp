/*
 * Checks that pictures and rooms fetched on demand appear when their bundle arrives and give up
 * their hold on it exactly when they should. The fixture runs a small HTTP host on a thread of its
 * own and gives the content system a catalogue pointing to it. The tests then start loads, run
 * frames until these finish and ask IsInUse() whether a hold remains. Loads and releases progress
 * only as frames run, so each check follows RunUntil(), RunFrame() or Await().
 */
#include "engine/content/Content.h"
#include "engine/content/OnDemandContent.h"
#include "engine/core/Crypto.h"
#include "engine/ui/Image.h"
#include "game/backend/content/AddressableLease.h"
#include "game/backend/content/OnDemandImage.h"
#include "game/backend/content/OnDemandPrefab.h"
#include "tests/support/EngineTest.h"

#include <httplib.h>

namespace Vostrelin {
namespace {

/// A host with two downloadable icons and a downloadable room; "ui/icons/lost" is in the catalogue but not on the host.
class OnDemandLoadersTest : public EngineTest {
protected:
    OnDemandLoadersTest() {
        // Each connection closes after one request, so no server thread is left waiting on an idle
        // one when the host stops.
        _host.set_keep_alive_max_count(1);
        ContentCatalog catalog;
        const auto offer = [&](const std::string& name, const std::string& key, const std::string& document) {
            const std::string bytes = DumpJson({{key, ParseJson(document, key)}});
            // The hash is taken from the very bytes that are served, and it is part of the file
            // name, so the catalogue entry and the route must both come from this one string.
            const std::string hash = Crypto::ToHex(Crypto::Sha256(bytes));
            catalog.bundles.push_back({name, hash, std::ssize(bytes), {key}});
            _host.Get("/" + name + "_" + hash + ".bundle",
                      [bytes](const auto&, auto& response) { response.body = bytes; });
        };
        const std::string icon = R"({"shapes": [{"circle": [50, 50], "radius": 40}]})";
        offer("far_a", "ui/icons/far_a", icon);
        offer("far_b", "ui/icons/far_b", icon);
        offer("room", "rooms/far", R"({"name": "Room", "children": [{"name": "Bed"}]})");
        // The catalogue lists this bundle but no route serves it, so the request gets a 404.
        catalog.bundles.push_back({"lost", std::string(64, '0'), 10, {"ui/icons/lost"}});
        // The system picks a free port, which is known only after binding; the catalogue's address
        // therefore comes after it. All routes are registered before the listener starts.
        const std::string url = fmt::format("http://127.0.0.1:{}/", _host.bind_to_any_port("127.0.0.1"));
        _listener = std::jthread([this] { _host.listen_after_bind(); });
        // Without this wait, a very short test could call stop() before the listener runs.
        while (!_host.is_running())
            std::this_thread::yield();
        content.SetCatalog(url, std::move(catalog));
    }
    // Stopping the host lets the listening call return, so the thread can be joined.
    ~OnDemandLoadersTest() override { _host.stop(); }

    Image& NewImage() { return Spawn(R"({"name": "Picture", "UiRect": {}, "Image": {}})")->Require<Image>(); }

    OnDemandContent& content = OnDemandContent::Current();
    Container services;

private:
    // The thread is declared after the host, so it is destroyed, and joined, first. In the other
    // order it would still be using a host already gone.
    httplib::Server _host;
    std::jthread _listener;
};

TEST_F(OnDemandLoadersTest, TheLatestSpriteWinsAndEveryLoadIsReleasedOnce) {
    Image& image = NewImage();
    OnDemandImage::Show(&image, Sprite("far_a"));
    OnDemandImage::Show(&image, Sprite("far_b"));
    EXPECT_FALSE(image.IsEnabled()); // hidden until a picture has arrived
    runtime.RunUntil([&] { return image.IsEnabled(); }, 10);
    // The two loads finish independently, so the picture may be up before the superseded load has
    // ended.
    runtime.RunUntil([&] { return !content.IsInUse("ui/icons/far_a"); }, 10);
    EXPECT_EQ(image.GetSprite().Name(), "far_b");
    EXPECT_FALSE(content.IsInUse("ui/icons/far_a")); // superseded: released as it completed
    EXPECT_TRUE(content.IsInUse("ui/icons/far_b"));

    // The sprite already shown needs no load; a new one replaces it and releases it.
    OnDemandImage::Show(&image, Sprite("far_b"));
    EXPECT_TRUE(image.IsEnabled());
    OnDemandImage::Show(&image, Sprite("far_a"));
    runtime.RunUntil([&] { return image.IsEnabled(); }, 10);
    EXPECT_EQ(image.GetSprite().Name(), "far_a");
    EXPECT_FALSE(content.IsInUse("ui/icons/far_b"));

    image.GetNode().Destroy();
    runtime.RunFrame();
    EXPECT_FALSE(content.IsInUse("ui/icons/far_a"));
}

TEST_F(OnDemandLoadersTest, AFailedOrOrphanedSpriteLoadTouchesNothingAndIsReleased) {
    Image& image = NewImage();
    image.SetSprite(Sprite("coin"));
    OnDemandImage::Show(&image, Sprite("lost"));
    runtime.RunUntil([&] { return image.IsEnabled(); }, 10);
    EXPECT_EQ(log.Count("[OnDemandSprite] 'ui/icons/lost' did not load"), 1);
    EXPECT_EQ(image.GetSprite().Name(), "coin"); // shown again with what it had
    EXPECT_FALSE(content.IsInUse("ui/icons/lost"));

    Image& orphan = NewImage();
    OnDemandImage::Show(&orphan, Sprite("far_a"));
    // The node goes before its picture arrives. The load still runs to its end and must be
    // released there, with no image to write to.
    orphan.GetNode().Destroy();
    runtime.RunUntil([&] { return !content.IsInUse("ui/icons/far_a"); }, 10);
    EXPECT_FALSE(content.IsInUse("ui/icons/far_a"));

    OnDemandImage::Show(nullptr, Sprite("far_a"));
    Image& emoji = NewImage();
    OnDemandImage::Show(&emoji, Sprite("🐷")); // no document to load: nothing changes
    EXPECT_TRUE(emoji.IsEnabled());
}

TEST_F(OnDemandLoadersTest, AnInstanceHoldsItsLoadUntilItIsDestroyed) {
    const Ref<Node> first = Await(OnDemandPrefab::InstantiateAsync(services, Template("rooms/far"), {}, {}));
    const Ref<Node> second = Await(
        OnDemandPrefab::InstantiateAsync(services, Template("rooms/far"), {}, Vector3(0, 0, 5), {1, 0, 0, 0}, {}));
    EXPECT_TRUE(first->Find("Bed"));
    EXPECT_EQ(second->Position(), Vector3(0, 0, 5));
    first->Destroy();
    runtime.RunFrame();
    // Each instance has its own hold on the room, so destroying the first must not take the bundle
    // from the second.
    EXPECT_TRUE(content.IsInUse("rooms/far"));
    second->Destroy();
    runtime.RunFrame();
    EXPECT_FALSE(content.IsInUse("rooms/far"));
}

TEST_F(OnDemandLoadersTest, ACancelledOrEmptyTemplateLoadReleasesItsHandleAndThrows) {
    CancellationSource cancel;
    const Task<Ref<Node>> spawn = OnDemandPrefab::InstantiateAsync(services, Template("rooms/far"), {}, cancel.Token());
    cancel.Cancel();
    runtime.RunUntil([&] { return spawn.IsDone(); }, 10);
    EXPECT_EQ(spawn.Status(), TaskStatus::Cancelled);
    EXPECT_FALSE(content.IsInUse("rooms/far"));

    EXPECT_THROW(Await(OnDemandPrefab::LoadAsync(Template(), {})), std::invalid_argument);
    const Task<LoadedTemplate> lost = OnDemandPrefab::LoadAsync(Template("ui/icons/lost"), {});
    // The task is run to its end without Await(), so that the HTTP error comes out of Result().
    // The failed load must leave no hold behind.
    runtime.RunUntil([&] { return lost.IsDone(); }, 10);
    EXPECT_THROW(lost.Result(), HttpError);
    EXPECT_FALSE(content.IsInUse("ui/icons/lost"));
}

} // namespace
} // namespace Vostrelin
