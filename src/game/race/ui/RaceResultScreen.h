#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRect.h"
#include "game/ui/screens/ScreenView.h"

#include <functional>
#include <map>

namespace Engine {
class Button;
class Image;
class ParticleSystem;
class Text;
} // namespace Engine

namespace Vostrelin {

class RaceResultPage;
class RaceResultState;

/// One racer's place on the results: a podium step (with its race dollars, cups and time) or a row below it.
class RaceResultSlotView final : public Component {
public:
    static constexpr float CountSeconds = 0.55f;
    static constexpr float PopInStagger = 0.07f;
    static constexpr float RowSlide = 90;

    /// The text at a share 0..1 of its final value, or none.
    using ValueAt = std::function<std::optional<std::string>(float share)>;

    void Bind(const Sprite& avatar, std::string_view nickname, std::optional<std::string> value);
    void SetTime(std::optional<std::string> text, bool isTime, bool raised);
    void CountUp(ValueAt valueAt, ValueAt timeAt);
    void SetCups(int count);
    /// The number on the podium's step or beside the row.
    void SetPlace(int place);
    /// The style that the plate behind the number (the step, or the row's badge) had when first asked; empty without
    /// a plate.
    const std::string& RestPlateStyle();
    void SetPlateStyle(const std::string& style);
    void SetLeft(bool left);
    void SetYou(bool you);
    /// The slot's entrance, from its own time 0; the caller inserts it into the screen's reveal.
    TweenSequence Reveal();
    /// A slot without a dollar icon is a row.
    bool IsRow() const { return !_dollarIcon; }

    void Describe(Fields& f) override;

private:
    void FitValue();
    void PlaceTime(bool isTime, bool raised);
    void Pop(TweenSequence& sequence, const Ref<Node>& part, float at, float seconds, float overshoot);
    void Count(TweenSequence& sequence, const Ref<Text>& text, const ValueAt& valueAt, float at);

    Ref<Image> _avatar;
    Ref<Text> _nickname;
    Ref<Text> _place;
    Ref<Image> _plate;
    Ref<Text> _value;
    Ref<Node> _dollarIcon;
    Ref<Node> _youBadge;
    Ref<Text> _time;
    Ref<Node> _timeIcon;
    Ref<Node> _portrait;
    std::vector<Ref<Node>> _popIns;

    std::map<const Node*, Vector3> _scales;
    std::optional<Vector2> _rowPosition;
    std::optional<float> _timeY;
    std::optional<float> _portraitY;
    std::optional<std::string> _plateStyle;
    ValueAt _valueAt;
    ValueAt _timeAt;
};

/// The results of an online race: the player's place, the podium with its prizes, the rows below, the tickets and the
/// way on. Its entrance reveals the places from the last up to the winner, in the same time however many raced.
class RaceResultScreen final : public StateScreen<RaceResultState> {
public:
    static constexpr int PodiumPlaces = 3;
    static constexpr float FadeSeconds = 0.2f;
    static constexpr float EnterSeconds = 2.5f;
    static constexpr float FadeInSeconds = 0.45f;
    static constexpr float FirstSlotAt = 0.25f;
    static constexpr float RowStagger = 0.2f;
    static constexpr float PodiumPause = 0.25f;
    static constexpr float PodiumStagger = 0.55f;
    static constexpr float WinnerPause = 0.15f;
    static constexpr float TitleAfterSlot = 0.3f;
    static constexpr float ButtonsDelay = 0.15f;

    /// When each part of the reveal starts, in the reveal's own time, before it is squeezed into its share of
    /// `EnterSeconds`.
    struct RevealPlan {
        /// Place and start, from the last place up.
        std::vector<std::pair<int, float>> Slots;
        float Title = 0;
        float PlayAgain = 0;
        float Exit = 0;
    };
    /// `places` are the places shown, in any order; `youPlace` is 0 for a player without a place.
    static RevealPlan PlanReveal(std::vector<int> places, int youPlace);
    /// "1st", "2nd", "3rd", "4th"...
    static std::string Ordinal(int place);
    /// A finish time as the standings show it, else the whole distance flown.
    static std::string ResultText(std::optional<float> finishSeconds, float metres);

    int SlotCount() const { return static_cast<int>(_slots.size()); }
    void SetPlace(int place);
    void ShowPodium(int place, const Sprite& avatar, std::string_view nickname, int dollars,
                    std::optional<float> finishSeconds, float metres);
    void ShowPodiumTime(int place, const Sprite& avatar, std::string_view nickname, std::optional<float> finishSeconds,
                        float metres);
    void ShowRow(int place, const Sprite& avatar, std::string_view nickname, std::optional<float> finishSeconds,
                 float metres);
    void SetTrophies(int place, int trophies);
    /// The place that the slot's step or row reads, in that place's colours: a place that two racers share stands on
    /// both.
    void SetSlotPlace(int slot, int place);
    void SetLeft(int place, bool left);
    void HideSlot(int place);
    void SetYou(int place);
    void SetTickets(std::optional<std::string> text);

    Event<> PlayAgainClicked;
    Event<> ExitClicked;

    void Describe(Fields& f) override;
    Ref<Button> BackButton() const override { return _exitButton; }

private:
    void OnCreate() override;
    void Construct() override;
    Task<> PlayEnterAsync(CancellationToken ct) override;
    Task<> PlayExitAsync(CancellationToken ct) override;

    RaceResultSlotView& Slot(int place) const;
    void ShowSlot(int place, const Sprite& avatar, std::string_view nickname, RaceResultSlotView::ValueAt valueAt,
                  RaceResultSlotView::ValueAt timeAt, bool isTime, bool raised);
    /// Moves the podium's shown slots sideways so that together they stand in the middle.
    void CentrePodium();
    TweenSequence BuildReveal();
    void InsertTitleReveal(TweenSequence& sequence, float at);
    void InsertRiseIn(TweenSequence& sequence, const Ref<Button>& button, float at);
    void CrownWinner();
    void RestartFx(const std::vector<Ref<ParticleSystem>>& effects);

    Ref<Text> _placeText;
    std::vector<Ref<ParticleSystem>> _titleFx;
    std::vector<Ref<RaceResultSlotView>> _slots;
    Ref<Button> _playAgainButton;
    Ref<Node> _ticketBadge;
    Ref<Text> _ticketText;
    /// The button's label, which leaves the badge its room only while the badge shows.
    Ref<UiRect> _playAgainLabel;
    Vector2 _playAgainLabelOffsetMax{0};
    Ref<Button> _exitButton;
    std::vector<Ref<ParticleSystem>> _winnerFx;
    Ref<Node> _podium;
    int _youPlace = 0;

    Injected<RaceResultPage> _state{*this};
    /// Rest poses of what the reveal moves, taken before it first moves them.
    std::map<const Node*, Vector3> _restScales;
    std::map<const Node*, Quaternion> _restRotations;
    std::map<const Node*, Vector2> _restPositions;
    /// Where each podium slot stands in the layout, before it is centred.
    std::map<const Node*, float> _podiumRestX;
};

} // namespace Vostrelin
