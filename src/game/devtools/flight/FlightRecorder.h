#pragma once

#include "game/common/Game.h"
#include "game/levels/markers/FlightRecord.h"

#include <filesystem>

namespace Engine {
class LineRenderer;
}

namespace Vostrelin {

class LevelController;
class PigController;

/// Records the flights of the pig it is added to, one file for each, for ghosts and bots to fly again. A developer
/// tool: the panel adds it and removes it.
class FlightRecorder final : public Component {
public:
    static constexpr int StepsPerSample = 4;

    /// Where the recordings are kept.
    static std::filesystem::path Folder();
    /// The loaded level's name, which names its recordings.
    static std::string LevelName(const Node& levelObject);
    /// The first "LEVEL_N.json" that does not exist yet, N counting from 1.
    static std::filesystem::path PathFor(std::string_view level, int number);
    /// A record that a ghost can fly: a positive interval and a rotation for every position.
    static bool IsPlayable(const FlightRecord& record);

    void Begin();
    void Sample();
    void End();

private:
    void Construct() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    Ref<PigController> _pig;
    Injected<LevelController> _levels{*this};
    std::optional<FlightRecord> _record;
    int _step = 0;
};

/// Replays every recording of the current city as a cube with a trail, from each launch until the pig is seated
/// again.
class FlightGhosts final : public Component {
public:
    static constexpr float TrailLength = 40;

    void Spawn();
    void Move(float time);
    void Clear();
    int Count() const { return static_cast<int>(_ghosts.size()); }

private:
    struct Ghost {
        Ref<Node> body;
        FlightRecord record;
        Ref<LineRenderer> trail;
    };

    void Construct() override;
    void Update() override;
    void OnDestroy() override;

    Ref<PigController> _pig;
    Injected<LevelController> _levels{*this};
    std::vector<Ghost> _ghosts;
    std::vector<Vector3> _points;
    float _startTime = 0;
};

} // namespace Vostrelin
