#pragma once

#include "engine/core/Color.h"
#include "game/common/Game.h"

namespace Engine {
class Button;
class Graphic;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class MultiplayerPopups;
class MultiplayerService;
class RaceLeaderboardClient;
class RaceLeaderboardMaintenance;
class RaceProfileService;

/// The player's place in the running season, with an arrow up or down against the place shown last time; a dash
/// while nothing is known, and a grey, closed look while the board is in maintenance. A tap opens the season board.
class RaceRankView final : public Component {
public:
    static constexpr char PrefsRank[] = "RaceLeaderboard.ShownRank.";

    void Describe(Fields& f) override;

    /// 1 better, -1 worse, 0 none: the stored trend of `place` in season `version`, which it then stores.
    static int TrendOf(int version, int place);

private:
    void Construct() override;
    void OnEnable() override;
    void OnDestroy() override;

    void HandleProfileChanged();
    void HandleIdentityChanged();
    void ApplyMaintenance();
    struct Shown {
        std::string text;
        int trend = 0;
    };
    Shown WhatToShow();
    void ShowBoard();
    void ShowArrow(int trend);
    void ApplyClosedLook(bool closed);
    void Read();

    Ref<Button> _rankButton;
    Ref<Text> _rankText;
    Ref<Image> _rankArrow;
    Color _upColor{0.25f, 0.9f, 0.2f, 1};
    Color _downColor{0.95f, 0.25f, 0.2f, 1};
    float _arrowGap = 12;
    Ref<Node> _maintenanceIcon;
    Color _closedTextTint{0.7f, 0.7f, 0.7f, 1};
    std::vector<std::pair<Ref<Text>, Color>> _openTextColors;
    bool _closed = false;
    bool _constructed = false;

    Injected<RaceLeaderboardClient> _client{*this};
    Injected<RaceLeaderboardMaintenance> _maintenance{*this};
    Injected<MultiplayerService> _profile{*this};
    Injected<MultiplayerPopups> _ui{*this};
    Injected<RaceProfileService> _raceProfile{*this};
};

} // namespace Vostrelin
