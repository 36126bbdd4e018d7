#include "tools/load/Load.h"

#include <gtest/gtest.h>

namespace {

// Begun one after another, the players' logins are spread over the ramp, and each login's latency without the
// opening of its connection is within its whole latency, as an opening's without its thread's waits for a core is
// within its own; every call is counted once, by its kind.
TEST(Load, SpreadsTheLoginsOverTheRampAndGivesThemApart) {
    constexpr int Players = 8;
    constexpr int Saves = 3;
    const Engine::Json figures = Tools::MeasureLoad({.players = Players, .saves = Saves, .rampMs = 4000});
    EXPECT_EQ(figures["errors"], 0);
    EXPECT_EQ(figures["requests"], Players * (1 + 2 * Saves));
    EXPECT_EQ(figures["calls"]["login"]["count"], Players);
    EXPECT_EQ(figures["calls"]["save"]["count"], Players * Saves);
    EXPECT_EQ(figures["connect"]["count"], Players);
    // Without the players' own waits for a core, an opening takes no longer than with them.
    EXPECT_GE(figures["connect"]["p99_without_waits_for_a_core_ms"].get<double>(), 0);
    EXPECT_LE(figures["connect"]["p99_without_waits_for_a_core_ms"].get<double>(),
              figures["connect"]["max_ms"].get<double>());
    // The last player begins at seven eighths of the ramp, the one before it at six. The spread is counted from the
    // first login, whose thread a loaded machine may start late: the bound lies halfway between the two.
    EXPECT_GE(figures["logins"]["begun_over_ms"].get<double>(), 3250);
    EXPECT_LE(figures["logins"]["answered_median_ms"].get<double>(),
              figures["calls"]["login"]["median_ms"].get<double>());
    EXPECT_LE(figures["logins"]["answered_p99_ms"].get<double>(), figures["calls"]["login"]["max_ms"].get<double>());
    EXPECT_LE(
        figures["without_logins"]["p99_ms"].get<double>(),
        std::max(figures["calls"]["read"]["max_ms"].get<double>(), figures["calls"]["save"]["max_ms"].get<double>()));
}

TEST(Load, RefusesAnAddressThatIsNotHostAndPort) {
    EXPECT_EQ(Tools::HostAndPort("http://127.0.0.1:8080"), (std::pair<std::string, int>{"127.0.0.1", 8080}));
    for (const char* url : {"127.0.0.1:8080", "http://localhost:8080", "http://127.0.0.1:0", "http://127.0.0.1:80x"})
        EXPECT_THROW(Tools::HostAndPort(url), std::invalid_argument) << url;
}

} // namespace
