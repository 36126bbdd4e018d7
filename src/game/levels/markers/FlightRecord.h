#pragma once

#include "engine/json/Fields.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The path of one flight: poses at a fixed interval, as integers so that its file is small.
struct FlightRecord {
    static constexpr float PositionScale = 100;
    static constexpr float RotationScale = 10000;

    struct Sample {
        Vector3 position;
        Quaternion rotation;
    };

    std::string level;
    /// Seconds between samples.
    float interval = 0;
    std::vector<int> positionsE2;
    std::vector<int> rotationsE4;

    void Add(const Vector3& position, const Quaternion& rotation);
    int Count() const { return static_cast<int>(positionsE2.size() / 3); }
    Vector3 PositionAt(int i) const;
    Quaternion RotationAt(int i) const;

    // These need at least one sample.
    Sample Evaluate(float time) const;
    /// Fills `points` with the path behind the pose at `time`, newest first, cut to `length`.
    void Tail(float time, float length, std::vector<Vector3>& points) const;

    void Describe(Fields& f);
};

} // namespace Vostrelin
