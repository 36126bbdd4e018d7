#include "game/race/bots/RaceBotPerf.h"

#include "game/flight/bots/BotPilot.h"

namespace Vostrelin {

struct RaceBotPerf::Counters {};

RaceBotPerf::Counters& RaceBotPerf::State() {
    static Counters counters;
    return counters;
}

void RaceBotPerf::BeginTick() {}
double RaceBotPerf::EndTick(const BotPilot&) {
    return 0;
}
void RaceBotPerf::EndFrame(double) {}
std::string RaceBotPerf::FormatStages(const Stages&, const Stages*) {
    return {};
}
void RaceBotPerf::Reset() {}

} // namespace Vostrelin
