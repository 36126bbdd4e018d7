/*
 * Asks a local HTTP host for its relay list and checks which relay comes out of it. Each case sets
 * the answer, looks up the region "eu" and awaits the result, which is either an address or a
 * MultiplayerNetworkException.
 */
#include "game/race/network/RelayDirectory.h"

#include "game/race/network/IMultiplayerNetwork.h"
#include "tests/support/AnsweringHost.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace Vostrelin {
namespace {

class RelayDirectoryTest : public EngineTest {
protected:
    // The answer is set before the lookup begins, so the request cannot meet an older one.
    Task<RelayAddress> Find(std::string body, int status = 200) {
        host.Set("/relays", {.status = status, .body = std::move(body)});
        return RelayDirectory::FindAsync(host.Url(), "eu", {});
    }

    AnsweringHost host;
};

TEST_F(RelayDirectoryTest, AListedRelayIsFoundOnItsOwnHostOrTheBackends) {
    const RelayAddress named = Await(Find(R"({"regions": {"eu": [{"host": "relay.example.org", "port": 7351}]}})"));
    EXPECT_EQ(std::pair(named.host, named.port), std::pair(std::string("relay.example.org"), 7351));
    // An entry without a host means the relay runs beside the backend, so the backend's own host
    // is used with the listed port.
    const RelayAddress beside = Await(Find(R"({"regions": {"eu": [{"port": 7352}]}})"));
    EXPECT_EQ(std::pair(beside.host, beside.port), std::pair(std::string("127.0.0.1"), 7352));
}

/// A list that names no usable relay is no relay: never a crash, and never a port it did not give.
TEST_F(RelayDirectoryTest, AListThatIsDamagedOrOutOfRangeNamesNoRelay) {
    // The answers fail at different depths: cut or empty text, a wrong shape, no entry for the
    // region, a port that is not a whole number from 1 to 65535, and a bad status. A host that is
    // present but empty or not text is refused; only a missing one falls back to the backend's.
    const std::pair<int, std::string> answers[] = {
        {200, ""},
        {200, R"({"regions": {"eu": [{"port": 73)"},
        {200, R"([1, 2])"},
        {200, R"({"regions": []})"},
        {200, R"({"regions": {"us": [{"port": 7351}]}})"},
        {200, R"({"regions": {"eu": []}})"},
        {200, R"({"regions": {"eu": {"port": 7351}}})"},
        {200, R"({"regions": {"eu": [7351]}})"},
        {200, R"({"regions": {"eu": [{"port": "7351"}]}})"},
        {200, R"({"regions": {"eu": [{"port": 0}]}})"},
        {200, R"({"regions": {"eu": [{"port": -7351}]}})"},
        {200, R"({"regions": {"eu": [{"port": 65536}]}})"},
        {200, R"({"regions": {"eu": [{"port": 4294967297}]}})"}, // past 32 bits, to wrap round to 1
        {200, R"({"regions": {"eu": [{"port": 18446744073709551615}]}})"},
        {200, R"({"regions": {"eu": [{"port": 1e300}]}})"},
        {200, R"({"regions": {"eu": [{"port": 7351.5}]}})"},
        {200, R"({"regions": {"eu": [{"port": 7351, "host": ""}]}})"},
        {200, R"({"regions": {"eu": [{"port": 7351, "host": 5}]}})"},
        {500, R"({"regions": {"eu": [{"port": 7351}]}})"},
        {302, ""},
    };
    // Parsing failures must come out as the same exception as a bad status, not as an error type
    // of the JSON library.
    for (const auto& [status, body] : answers)
        EXPECT_THROW(Await(Find(body, status)), MultiplayerNetworkException) << status << " " << body;
}

} // namespace
} // namespace Vostrelin
