#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// One line of the live leaderboard.
struct LeaderboardRow {
    std::string Nickname;
    bool IsFinisher = false;
    float Seconds = 0;
    int Metres = 0;
    bool IsLocal = false;

    static LeaderboardRow Finisher(std::string nickname, float seconds, bool isLocal) {
        return {std::move(nickname), true, seconds, 0, isLocal};
    }
    static LeaderboardRow Flyer(std::string nickname, int metres, bool isLocal) {
        return {std::move(nickname), false, 0, metres, isLocal};
    }
};

// TODO(race): the race's play screen (progress markers, timer, speedometer, boost, banners, live leaderboard); until
// it is built a race runs without it.
/// The screen over a race's flights.
class RacePlayScreen final : public Component {
public:
    static constexpr char TemplatePath[] = "ui/race/RacePlayScreen";

    Task<> ShowAsync(CancellationToken) { co_return; }
    void AddRacer(const std::string&, const Sprite&, bool) {}
    void SetProgress(const std::string&, float) {}
    void FinishRacer(const std::string&) {}
    void DropRacer(const std::string&) {}
    void SetLeaderboard(const std::vector<LeaderboardRow>&) {}
    void SetTime(float) {}
    void SetSpeedometerShown(bool, float) {}
    void SetSpeed(float, float) {}
    void SetBoost(float) {}
    Task<> ShowAllLeftAsync(CancellationToken) { co_return; }
    void ShowFallResult(int, bool) {}
    void ShowResult(float, bool) {}
    void ShowTimeIsOver() {}
    void ShowWasted() {}
    void HideWasted() {}
};

} // namespace Vostrelin
