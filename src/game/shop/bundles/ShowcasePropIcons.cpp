/*
 * Shows what a skin's bundle contains as icons along a curve, under a header with its rarity and
 * title. Apply is the centre: construction, the carousel's skin event and a change of the bundles
 * config all lead to it. It destroys the old icons, looks up the bundle, updates the header,
 * spawns the new icons and calls Reposition, which gets their places from Layout and keeps them on
 * screen. Update repeats only that last step when the area's size changes.
 */
#include "game/shop/bundles/ShowcasePropIcons.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/core/Enum.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/layout/Layout.h"
#include "game/config/BundlesConfig.h"
#include "game/shop/bundles/ShowcaseSkinCarousel.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/skins/SkinConfig.h"

namespace Vostrelin {

REGISTER_COMPONENT(ShowcasePropIcons);

namespace {

/// A sampled curve and the length along it at each sample.
struct Curve2 {
    // Both vectors have the same size, and lengths starts at 0 and does not fall; PointAt depends
    // on both.
    std::vector<Vector2> samples;
    std::vector<float> lengths;

    float Total() const { return lengths.empty() ? 0 : lengths.back(); }

    // Finds the first sample at or past the distance and interpolates from the one before. With
    // lengths 0, 10 and 30, a distance of 15 lies a quarter of the way from the second sample to
    // the third. Distances outside the curve give its ends. At least one sample is required.
    Vector2 PointAt(float distance) const {
        for (std::size_t i = 1; i < samples.size(); ++i) {
            if (lengths[i] < distance) continue;
            const float segment = lengths[i] - lengths[i - 1];
            // Coinciding samples have no length between them, and the division below would be by
            // zero.
            if (segment <= 0) return samples[i - 1];
            return Lerp(samples[i - 1], samples[i], Clamp01((distance - lengths[i - 1]) / segment));
        }
        return samples.back();
    }
};

// Runs a Catmull-Rom spline through the control points, so the curve passes through each of them.
// Three points make two segments and 1 + 2 * CurveSteps samples; a single point gives a curve of
// length 0.
Curve2 SampleCurve(const std::vector<Vector2>& control) {
    Curve2 curve;
    if (control.empty()) return curve;
    curve.samples.push_back(control.front());
    const int last = static_cast<int>(control.size()) - 1;
    for (int i = 0; i < last; ++i) {
        // The first and last segments lack an outer neighbour, so the end point stands in for it.
        const Vector2 p0 = control[std::max(i - 1, 0)], p1 = control[i], p2 = control[i + 1],
                      p3 = control[std::min(i + 2, last)];
        // Starts at 1 because t = 0 is the point where the previous segment ended, or the first
        // one pushed above.
        for (int k = 1; k <= ShowcasePropIcons::CurveSteps; ++k) {
            const float t = static_cast<float>(k) / ShowcasePropIcons::CurveSteps;
            curve.samples.push_back(0.5f *
                                    (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                                     (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t * t));
        }
    }
    float length = 0;
    for (std::size_t i = 0; i < curve.samples.size(); ++i) {
        if (i > 0) length += Length(curve.samples[i] - curve.samples[i - 1]);
        curve.lengths.push_back(length);
    }
    return curve;
}

// Steps are distances from one icon to the next, so n steps give n + 1 places.
std::vector<Vector2> Place(const Curve2& curve, float start, const std::vector<float>& steps) {
    std::vector<Vector2> places{curve.PointAt(start)};
    float along = start;
    for (const float step : steps)
        places.push_back(curve.PointAt(along += step));
    return places;
}

/// Evenly by length, then evened out by the free space between the icons' boxes.
std::vector<Vector2> SpreadAlong(const Curve2& curve, float start, float total, int count, Vector2 iconSize) {
    // Five icons over a length of 200 get four steps of 50. A single icon has no steps and stays
    // at the start.
    std::vector<float> steps(std::max(count - 1, 0), count > 1 ? total / static_cast<float>(count - 1) : 0);
    std::vector<Vector2> places = Place(curve, start, steps);
    if (steps.empty()) return places;
    for (int pass = 0; pass < ShowcasePropIcons::SpreadPasses; ++pass) {
        std::vector<float> gaps(steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Vector2 d = glm::abs(places[i + 1] - places[i]);
            // The gap is the distance between box edges, not centres: for icons of 40 by 40 whose
            // centres are 70 apart across and 30 up, it is 30. Overlapping boxes have a gap of 0.
            gaps[i] = Length(Vector2{std::max(d.x - iconSize.x, 0.0f), std::max(d.y - iconSize.y, 0.0f)});
        }
        const float mean = std::accumulate(gaps.begin(), gaps.end(), 0.0f) / static_cast<float>(steps.size());
        // A step changes by what its gap lacks to the mean: a step of 50 with a gap of 10 and a
        // mean of 20 becomes 60. The floor of 1 keeps the icons in order and the sum below above
        // zero.
        for (std::size_t i = 0; i < steps.size(); ++i)
            steps[i] = std::max(mean + steps[i] - gaps[i], 1.0f);
        // Scales the steps back to the full length, so the last icon keeps its place at the end of
        // the span.
        const float sum = std::accumulate(steps.begin(), steps.end(), 0.0f);
        for (float& step : steps)
            step *= total / sum;
        places = Place(curve, start, steps);
    }
    return places;
}

} // namespace

void ShowcasePropIcons::BundleTitle::Describe(Fields& f) {
    f("bundleId", bundleId);
    f("title", title);
}

void ShowcasePropIcons::Describe(Fields& f) {
    f.Optional("_carousel", _carousel);
    f.Optional("_iconPrefab", _iconPrefab);
    f("_curvePoints", _curvePoints);
    f("_screenPadding", _screenPadding);
    f("_fullCurveCount", _fullCurveCount);
    f("_extraIcons", _extraIcons);
    f("_defaultRarity", _defaultRarity);
    f.Optional("_header", _header);
    f.Optional("_headerGroup", _headerGroup);
    f.Optional("_rarityText", _rarityText);
    f.Optional("_titleText", _titleText);
    f("_dividers", _dividers);
    f("_dividerGap", _dividerGap);
    f("_rarityTinted", _rarityTinted);
    f.Optional("_rays", _rays);
    f("_raysDegreesPerSecond", _raysDegreesPerSecond);
    f("_rarityTextLighten", _rarityTextLighten);
    f("_titles", _titles);
}

// Returns one place per icon, or none without icons or control points. Up to fullCount icons keep
// the spacing of a full curve and gather around its middle; more than that share the whole curve
// more tightly.
std::vector<Vector2> ShowcasePropIcons::Layout(const std::vector<Vector2>& control, int count, int fullCount,
                                               Vector2 iconSize) {
    const Curve2 curve = SampleCurve(control);
    if (count <= 0 || curve.samples.empty()) return {};
    const float total = curve.Total();
    const int slots = std::max(count, fullCount);
    // A lone icon takes its x from the middle of the curve's length and its y from the middle
    // slot, which is index 2 of 5.
    if (count == 1) {
        const std::vector<Vector2> spread = SpreadAlong(curve, 0, total, std::max(slots, 2), iconSize);
        return {{curve.PointAt(total / 2).x, spread[(spread.size() - 1) / 2].y}};
    }
    // Either way the icons keep the spacing of `slots` places over the whole curve, centred on it.
    if ((slots - count) % 2 != 0) {
        // With an odd number of free slots the group cannot be centred on whole slots, so it gets
        // a span of its own: 2 icons in 5 slots cover a quarter of the length, starting at three
        // eighths.
        const float span = total * static_cast<float>(count - 1) / static_cast<float>(slots - 1);
        return SpreadAlong(curve, (total - span) / 2, span, count, iconSize);
    }
    const std::vector<Vector2> spread = SpreadAlong(curve, 0, total, slots, iconSize);
    // An even remainder leaves the same number of slots free at both ends: 3 icons in 5 slots take
    // indices 1 to 3.
    const auto first = spread.begin() + (slots - count) / 2;
    return {first, first + count};
}

// Gives one line per effect. A prop converts its effects before they are formatted, while swag
// passes null and has them formatted as they are. No effects give an empty label, on which Spawn
// hides the label's node.
std::string ShowcasePropIcons::EffectsLabel(const std::vector<LevelEffect>& effects, const PropConfig* prop) {
    std::vector<std::string> lines;
    for (const LevelEffect& effect : effects)
        lines.push_back(prop ? prop->Shown(effect).FormatShort() : effect.FormatShort());
    return fmt::format("{}", fmt::join(lines, "\n"));
}

void ShowcasePropIcons::Construct() {
    if (!_carousel) return Log::Error("[Bundles] ShowcasePropIcons has no carousel - no prop icons are spawned.");
    _carousel->OnSkinShown.Subscribe(this, [this](const SkinConfig& skin, SkinReferences*) { Apply(&skin); });
    BundlesConfig::Changed().Subscribe(this, [this] { Apply(_carousel ? _carousel->CurrentSkin() : nullptr); });
    // The carousel may have shown its skin before the subscription above, and that event would be
    // missed.
    Apply(_carousel->CurrentSkin());
}

void ShowcasePropIcons::OnDestroy() {
    if (_carousel) _carousel->OnSkinShown.Unsubscribe(this);
    BundlesConfig::Changed().Unsubscribe(this);
}

void ShowcasePropIcons::Update() {
    if (_rays && _rays->GetNode().IsActive())
        _rays->GetNode().SetLocalRotation(_rays->GetNode().LocalRotation() *
                                          Euler(0, 0, -_raysDegreesPerSecond * Time::UnscaledDeltaTime()));
    // A resize of the screen moves the curve's points, and so the icons.
    const Vector2 size = UiRect::Of(GetNode()).Size();
    // The exchange stands on the left so that the size is recorded even when there are no icons to
    // move.
    if (size != std::exchange(_lastSize, size) && !_spawned.empty()) Reposition();
}

// Accepts null, which clears the icons and hides the header.
void ShowcasePropIcons::Apply(const SkinConfig* skin) {
    for (const Ref<Node>& icon : std::exchange(_spawned, {}))
        if (icon) icon->Destroy();
    _positions.clear();
    if (!_iconPrefab)
        return Log::Error("[Bundles] ShowcasePropIcons has no icon template - no prop icons are spawned.");
    // When the carousel is limited to owned skins the header stays hidden, and pig skins get no
    // icons either.
    const bool picker = _carousel->OwnedOnly;
    const BundleEntry* bundle = !skin || (picker && skin->character == SkinCharacter::Pig)
                                    ? nullptr
                                    : BundlesConfig::Current().GetBundleForSkin(skin->skinId);
    ShowHeader(skin, picker ? nullptr : bundle);
    if (!bundle) return;
    for (const Icon& icon : IconsOf(*bundle))
        Spawn(icon);
    // Settles the new nodes' layout before Reposition reads their rectangles.
    Layout::Flush();
    Reposition();
}

// The order here is the order along the curve: extra icons, then props, then swag. An entry
// without a config or a picture is logged and left out, so the others close up instead of leaving
// a hole.
std::vector<ShowcasePropIcons::Icon> ShowcasePropIcons::IconsOf(const BundleEntry& bundle) const {
    std::vector<Icon> icons;
    for (const Sprite& sprite : _extraIcons)
        if (sprite) icons.push_back({sprite, {}});
    for (const std::string& id : bundle.PropIds) {
        const PropConfig* prop = _props->GetPropConfig(id);
        if (!prop) {
            Log::Warning("[Bundles] No PropConfig for bundle prop '{}' - no icon shown.", id);
        } else if (!prop->Icon) {
            Log::Warning("[Bundles] Prop '{}' has no icon sprite - no icon shown.", id);
        } else {
            icons.push_back({prop->Icon, EffectsLabel(prop->Effects, prop)});
        }
    }
    for (const std::string& id : bundle.SwagIds) {
        const SwagBoxItemConfig* item = _swagConfig->GetById(id);
        if (!item || !item->icon) {
            Log::Warning("[Bundles] No icon for bundle swag '{}' - no icon shown.", id);
            continue;
        }
        icons.push_back({item->icon, EffectsLabel(item->effects, nullptr)});
    }
    return icons;
}

void ShowcasePropIcons::Spawn(const Icon& icon) {
    const Ref<Node> node = Instantiate(_iconPrefab, GetNode());
    // Recorded before the template's children are looked up, so the next Apply destroys the icon
    // even if one of them is missing.
    _spawned.push_back(node);
    const Ref<Node> picture = node->Find(SpriteChildName);
    if (Image* image = picture ? picture->Get<Image>() : nullptr)
        image->SetSprite(icon.sprite);
    else
        Log::Warning("[Bundles] Icon template has no 'prop' child with an Image - the sprite is not shown.");
    const Ref<Node> effects = node->Find(EffectsChildName);
    if (!effects) return;
    effects->SetActive(!icon.label.empty());
    Text* text = effects->GetInChildren<Text>(Search::IncludeInactive);
    if (!text) return;
    text->SetText(icon.label);
    if (icon.label.empty()) return;
    UiRect& area = UiRect::Of(*effects);
    // Measured after the text is set, since the height depends on its number of lines; axis 1 is
    // the vertical one.
    area.SetSizeAlong(1, text->PreferredHeight() + LabelPadding);
}

void ShowcasePropIcons::ShowHeader(const SkinConfig* skin, const BundleEntry* bundle) {
    if (!_header) return;
    // Stops the previous entrance first; its tweens would go on writing the scales and alpha that
    // are set anew below.
    Tweens::Kill(_header->GetNode());
    if (_headerGroup) Tweens::Kill(*_headerGroup);
    for (const Ref<UiRect>& divider : _dividers)
        if (divider) Tweens::Kill(divider->GetNode());
    _header->GetNode().SetActive(bundle != nullptr);
    if (!bundle || !skin) return;

    const SwagRarity rarity = RarityOf(*bundle);
    const SwagBoxesConfig::RaritySettings* settings = _swagConfig->GetRaritySettings(rarity);
    const Color color = settings ? settings->backgroundColor : Color::White;
    if (_titleText) _titleText->SetText(TitleOf(*skin, *bundle));
    if (_rarityText) {
        std::string word = EnumName(rarity);
        std::ranges::transform(word, word.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        _rarityText->SetText(word);
        const float k = Clamp01(_rarityTextLighten);
        // Moves a channel towards 1 by the share k: 0.4 with k at 0.5 becomes 0.7.
        const auto lighten = [k](float c) { return c + (1 - c) * k; };
        _rarityText->SetColor({lighten(color.r), lighten(color.g), lighten(color.b), lighten(color.a)});
        const float width = _rarityText->PreferredWidth();
        for (const Ref<UiRect>& divider : _dividers) {
            if (!divider) continue;
            const Vector2 at = divider->AnchoredPosition();
            // Places the divider's centre beyond the word's edge: a word of 200, a gap of 20 and a
            // divider of 60 give 150. The sign of the present x tells which side it belongs to, so
            // the two must start on opposite sides.
            const float x = width / 2 + _dividerGap + divider->Width() / 2;
            divider->SetAnchoredPosition({at.x < 0 ? -x : x, at.y});
            Node& node = divider->GetNode();
            node.SetLocalScale({0, node.LocalScale().y, node.LocalScale().z});
            Tweens::ScaleX(node, 1, 0.35f).SetDelay(0.1f).SetEase(Ease::OutCubic);
        }
    }
    // Takes over the rarity's colour but keeps the graphic's own alpha.
    for (const Ref<Graphic>& graphic : _rarityTinted)
        if (graphic) graphic->SetColor({color.r, color.g, color.b, graphic->Alpha()});
    Node& header = _header->GetNode();
    header.SetLocalScale(Vector3(1.25f));
    Tweens::Scale(header, 1, 0.4f).SetEase(Ease::OutBack);
    if (_headerGroup) {
        _headerGroup->SetAlpha(0);
        Tweens::Fade(*_headerGroup, 1, 0.2f);
    }
}

// Tries the bundle's rarity as a name, then as a number, then takes the highest rarity among its
// swag, and last the default.
SwagRarity ShowcasePropIcons::RarityOf(const BundleEntry& bundle) const {
    if (const auto named = ParseEnum<SwagRarity>(bundle.Rarity)) return *named; // in any case
    // Only digits pass, so "-1" and "2x" are turned away, and the empty test is needed because
    // all_of accepts an empty string. A number above Promo falls through to the swag.
    if (!bundle.Rarity.empty() && std::ranges::all_of(bundle.Rarity, [](unsigned char c) { return std::isdigit(c); }))
        if (const int value = std::atoi(bundle.Rarity.c_str()); value <= static_cast<int>(SwagRarity::Promo))
            return static_cast<SwagRarity>(value);
    std::optional<SwagRarity> highest;
    for (const std::string& id : bundle.SwagIds)
        if (const SwagBoxItemConfig* item = _swagConfig->GetById(id); item && (!highest || item->rarity > *highest))
            highest = item->rarity;
    return highest.value_or(_defaultRarity);
}

// The bundle's own title wins over the one set on this component. Without either, a bundle with no
// swag is named after the skin and one with a single swag item after that item; several items
// leave the title empty.
std::string ShowcasePropIcons::TitleOf(const SkinConfig& skin, const BundleEntry& bundle) const {
    if (!bundle.Title.empty()) return bundle.Title;
    for (const BundleTitle& entry : _titles)
        if (entry.bundleId == bundle.Id && !entry.title.empty()) return entry.title;
    if (bundle.SwagIds.empty()) return skin.displayName;
    if (bundle.SwagIds.size() == 1)
        if (const SwagBoxItemConfig* item = _swagConfig->GetById(bundle.SwagIds.front())) return item->displayName;
    return {};
}

void ShowcasePropIcons::Reposition() {
    std::vector<Vector2> control;
    for (const Ref<UiRect>& point : _curvePoints)
        if (point) control.push_back(Vector2(point->GetNode().LocalPosition()));
    if (control.empty())
        Log::Warning("[Bundles] ShowcasePropIcons has no curve points - icons stay on the template spot.");
    const UiRect* iconRect = _iconPrefab ? _iconPrefab.Prototype().Get<UiRect>() : nullptr;
    // The template's size serves for all icons. Without a rectangle it is zero, and the spread
    // evens out the distances between centres instead.
    _positions = Layout(control, static_cast<int>(_spawned.size()), _fullCurveCount,
                        iconRect ? iconRect->SizeDelta() : Vector2{0});
    // Bounded by both sizes, since Layout returns nothing when there are no curve points.
    for (std::size_t i = 0; i < _spawned.size() && i < _positions.size(); ++i) {
        if (!_spawned[i]) continue;
        _spawned[i]->SetLocalPosition({_positions[i].x, _positions[i].y, 0});
        ClampIntoScreen(*_spawned[i]);
    }
}

void ShowcasePropIcons::ClampIntoScreen(Node& icon) const {
    const UiRect* area = GetNode().Get<UiRect>();
    const UiRect* rect = icon.Get<UiRect>();
    if (!area || !rect) return;
    const Rect bounds = area->LocalRect();
    const Rect own = rect->LocalRect();
    const Vector2 half = own.Size() / 2.0f;
    // The rectangle's centre differs from the node's position when the pivot is off-centre, so the
    // box is what gets clamped and the node moves by the same difference.
    const Vector2 centre = Vector2(icon.LocalPosition()) + own.Center();
    const Vector2 least = bounds.Min() + Vector2(_screenPadding) + half;
    const Vector2 most = bounds.Max() - Vector2(_screenPadding) - half;
    // In an area from -500 to 500 with a padding of 20, an icon 100 wide keeps its centre within
    // -430 and 430. For an icon too large to fit, the upper bound is raised to the lower one,
    // which keeps the range valid.
    const Vector2 clamped{Clamp(centre.x, least.x, std::max(least.x, most.x)),
                          Clamp(centre.y, least.y, std::max(least.y, most.y))};
    icon.SetLocalPosition(icon.LocalPosition() + Vector3(clamped - centre, 0));
}

} // namespace Vostrelin
