#pragma once

#include "engine/core/Color.h"

#include <vector>

namespace Engine {

class Reader;
class Writer;

/// Colours blended along 0..1; white without any.
/// In content: one colour, a list of evenly spaced colours, or a list of [time, colour].
class Gradient {
public:
    struct Stop {
        float time = 0;
        Color color;
    };

    Gradient() = default;
    explicit Gradient(std::vector<Stop> stops);
    Gradient(Color from, Color to) : _stops{{0, from}, {1, to}} {}

    Color Evaluate(float time) const;
    const std::vector<Stop>& Stops() const { return _stops; }

    void Read(const Reader& reader);
    void Write(Writer& writer) const;

private:
    std::vector<Stop> _stops; ///< In order of time.
};

} // namespace Engine
