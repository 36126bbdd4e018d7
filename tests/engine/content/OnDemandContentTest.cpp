/*
 * Runs the on-demand loader against a small HTTP server on the same machine. The catalogue names
 * one bundle by hash and size, and a URL override sends its download to the one path the server
 * answers. The tests follow a bundle from download through cache, release and removal, then
 * through a failed request and damaged data. The fixture must have the server running before a
 * test loads anything, and stops it before the listening thread is joined.
 */
#include "engine/content/OnDemandContent.h"

#include "engine/content/Content.h"
#include "engine/core/Crypto.h"
#include "engine/platform/Files.h"
#include "tests/support/EngineTest.h"

#include <httplib.h>

namespace Engine {
namespace {

// These three are initialised in the order written, and Hash is computed from Bundle, so Bundle
// must stay above it.
const std::string Key = "cities/far";
const std::string Bundle = R"({"cities/far": {"name": "Far"}})";
const std::string Hash = Crypto::ToHex(Crypto::Sha256(Bundle));

/// A catalogue of one bundle, which only the host's "/mirror/" has.
class OnDemandContentTest : public EngineTest {
protected:
    OnDemandContentTest() {
        // Each connection closes after one answer, so stopping the server does not wait on an idle
        // one.
        _host.set_keep_alive_max_count(1);
        _host.Get("/mirror/far_" + Hash + ".bundle",
                  [this](const auto&, auto& response) { response.body = damaged ? R"({"cities/far": {}})" : Bundle; });
        // Binding comes first because the system picks the port, and the catalogue's URL needs it.
        const std::string url = fmt::format("http://127.0.0.1:{}/", _host.bind_to_any_port("127.0.0.1"));
        _listener = std::jthread([this] { _host.listen_after_bind(); });
        // Both the tests' requests and the destructor's stop() rely on a server that is already
        // running.
        while (!_host.is_running())
            std::this_thread::yield();
        content.SetCatalog(url, {{{"far", Hash, std::ssize(Bundle), {Key}}}});
        // Inserts at the last slash, so a path "/far_x.bundle" becomes "/mirror/far_x.bundle".
        content.urlOverride = [](std::string& url) { url.insert(url.rfind('/'), "/mirror"); };
    }
    // Stopping makes the listening call return. The thread is declared after the server, so it is
    // joined before the server is destroyed.
    ~OnDemandContentTest() override { _host.stop(); }

    OnDemandContent& content = OnDemandContent::Current();
    // Atomic because the server's thread reads it while the test's thread changes it.
    std::atomic<bool> damaged = false;

private:
    httplib::Server _host;
    std::jthread _listener;
};

TEST_F(OnDemandContentTest, ABundleIsDownloadedOnceAndKeptWhileItIsHeld) {
    EXPECT_EQ(content.DownloadSize(Key), std::ssize(Bundle));
    ContentHandle first = content.Load(Key);
    ContentHandle second = content.Load(Key);
    Await(first.Completion());
    // Only the first load was awaited, yet the second reports the full size: both share one
    // download.
    EXPECT_EQ(second.GetDownloadStatus().downloadedBytes, std::ssize(Bundle));
    EXPECT_EQ(Content::Document(Key)->at("name"), "Far");

    first.Release();
    // Refused because the second handle still holds the bundle.
    EXPECT_FALSE(content.ClearCachedBundle("far"));
    second.Release();
    Files::Write(Files::DataPath("bundles/far/older"), "{}");
    content.CleanStaleBundles();
    EXPECT_FALSE(Files::Read(Files::DataPath("bundles/far/older")));
    // Nothing is left to fetch, so the clean-up removed the older file but kept the current one.
    // The temporary handle is gone by the end of the statement, which lets the next clear succeed.
    EXPECT_EQ(content.Load(Key).GetDownloadStatus().totalBytes, 0);
    EXPECT_TRUE(content.ClearCachedBundle("far"));
    EXPECT_EQ(content.DownloadSize(Key), std::ssize(Bundle));
}

TEST_F(OnDemandContentTest, FailuresReachTheHookAndDamageIsNeverLoaded) {
    std::vector<std::string> heard;
    content.exceptionHook = [&](const std::string&, const std::exception_ptr& error) {
        heard.push_back(ExceptionMessage(error));
    };
    // Without the override the request misses the mirror path and the server answers 404.
    const auto mirror = std::exchange(content.urlOverride, nullptr);
    EXPECT_THROW(Await(content.Load(Key).Completion()), HttpError);

    content.urlOverride = mirror;
    // The cached file has the right name but the wrong content, and the server now sends a body
    // that does not match the hash. Neither may be loaded, and the second attempt shows that the
    // bad download was not kept as good.
    Files::Write(Files::DataPath("bundles/far/" + Hash), "rotten");
    damaged = true;
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW(Await(content.Load(Key).Completion()), std::runtime_error);
    EXPECT_FALSE(Content::Exists(Key));
    EXPECT_EQ(heard,
              (std::vector<std::string>{"HTTP/1.1 404", "The bundle 'far' is damaged", "The bundle 'far' is damaged"}));

    damaged = false;
    EXPECT_NO_THROW(Await(content.Load(Key).Completion()));
}

TEST_F(OnDemandContentTest, OtherKeysComeFromTheFolderAndNoNameLeavesTheCache) {
    EXPECT_EQ(content.Load("config/layers").Completion().Status(), TaskStatus::Succeeded);
    EXPECT_THROW(content.Load("no/such").Completion().Result(), JsonError);
    // The name becomes part of a path in the cache, so one that climbs out of its folder is
    // refused as the catalogue entry is read.
    EXPECT_THROW(FromJsonText<ContentBundle>(R"({"name": "../x", "hash": "ab", "size": 1})"), JsonError);
}

} // namespace
} // namespace Engine
