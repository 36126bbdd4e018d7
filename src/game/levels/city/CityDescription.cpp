/*
 * Reads a city's description from its fields, checks the essentials and passes the shared values
 * on to its ground.
 */
#include "game/levels/city/CityDescription.h"

namespace Vostrelin {

void CityDescription::Sun::Describe(Fields& f) {
    f("rotation", rotation);
    f("color", color);
    f("intensity", intensity);
}

void CityDescription::Describe(Fields& f) {
    f("seed", seed);
    f("metres", metres);
    f("reach", reach);
    f("ceiling", ceiling);
    f("config", config);
    f.Optional("sled", sled);
    f("air", air);
    f("sun", sun);
    f("ground", ground);
    f("solid", solid);
    f("soft", soft);
    f("nodes", nodes);
    f("place", place);
    f("intro", intro);
    f.Require(metres > 0, "a city needs its length in metres");
    f.Require(!ground.layers.empty(), "a city needs ground");
    // Set after reading, so the city's values replace the ground's own. A city of 3000 metres
    // gives a ground length of 1000.
    ground.seed = seed;
    ground.length = FinishZ();
}

} // namespace Vostrelin
