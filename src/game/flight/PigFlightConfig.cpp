/*
 * Reads a pig's document and turns its level curves into the presets that its upgrade tracks hold.
 * Read first lays the document over those it extends, then fills a temporary PigDocument, whose
 * simple fields write straight into the config. The curves stay in that temporary: they are
 * sampled at each milestone level, multiplied by the scale in the case of flight, and only the
 * resulting presets are kept in the tracks.
 */
#include "game/flight/PigFlightConfig.h"

#include "engine/core/Curve.h"
#include "game/flight/presets/FlightPresetEvaluator.h"

namespace Vostrelin {

using namespace Engine;
using FlightPresetEvaluator::LevelsPerMilestone;

namespace {

constexpr int MaxInheritanceDepth = 8;
// A key set at a huge level would otherwise make the list of milestones grow just as long.
constexpr float MaxKeyLevel = 1000;

/// The floats of a record as curves over a card's level. One without a curve keeps its default.
template <class Record>
class LevelCurves {
public:
    // Describe must have run first: it makes an entry for every float, if only an empty one, and
    // the lookup here relies on finding it.
    Record At(int level) const {
        Record record;
        for (const auto& [name, member] : Record::Floats())
            if (const Curve& curve = *_curves.Find(name); !curve.IsEmpty())
                record.*member = curve.Evaluate(static_cast<float>(level));
        return record;
    }

    /// The first level of every preset that it takes to reach the last key.
    std::vector<int> Milestones() const {
        // Level 0 is present even without curves. If a milestone spans 5 levels and the last key
        // lies at 12, the list is 0, 5, 10, 15.
        std::vector<int> levels{0};
        for (const auto& [name, curve] : _curves)
            while (static_cast<float>(levels.back()) < std::min(curve.EndTime(), MaxKeyLevel))
                levels.push_back(levels.back() + LevelsPerMilestone);
        return levels;
    }

    void Describe(Fields& f) {
        for (const auto& [name, member] : Record::Floats())
            f(name, _curves[name]);
    }

private:
    OrderedMap<std::string_view, Curve> _curves;
};

/// Factors on flight numbers, at every level.
class FlightScale {
public:
    FlightPhysics Applied(FlightPhysics physics) const {
        for (const auto& [name, member] : FlightPhysics::Floats())
            if (const auto* factor = _factors.Find(name)) physics.*member *= factor->value_or(1);
        // A factor that is left out counts as 1. The physics came in by value, so the caller's
        // numbers stay as they were.
        return physics;
    }

    void Describe(Fields& f) {
        for (const auto& [name, member] : FlightPhysics::Floats())
            f(name, _factors[name]);
    }

private:
    OrderedMap<std::string_view, std::optional<float>> _factors;
};

struct PigDocument {
    // A reference, so reading the name and sounds changes the config at once, while the members
    // below last only as long as the read.
    PigFlightConfig& pig;
    OrderedMap<std::string, UpgradeTrackConfig> tracks{};
    std::optional<LevelCurves<FlightPhysics>> flight{};
    std::optional<LevelCurves<SlingshotBonus>> slingshot{};
    FlightScale scale{};

    void Describe(Fields& f) {
        f("pigName", pig.pigName);
        f("launchSound", pig.launchSound);
        f("landSound", pig.landSound);
        f("flightSound", pig.flightSound);
        f("tracks", tracks);
        f("flight", flight);
        f("slingshot", slingshot);
        f("scale", scale);
    }

    std::vector<FlightPreset> FlightPresets() const {
        std::vector<FlightPreset> presets;
        if (!flight) return presets;
        for (const int level : flight->Milestones()) {
            // The milestone's index picks the kind and stops at 2. With 5 levels to a milestone,
            // level 0 gives 0, level 5 gives 1, and level 10 and everything after it give 2.
            const int wings = std::min(level / LevelsPerMilestone, 2);
            // A preset holds the numbers of its first and last level. With the same 5 levels, the
            // one for level 5 is sampled at 5 and at 9.
            presets.push_back({fmt::format("{}_Pig_{}", pig.pigName, level), static_cast<FlightPresetKind>(wings),
                               scale.Applied(flight->At(level)),
                               scale.Applied(flight->At(level + LevelsPerMilestone - 1))});
        }
        return presets;
    }

    std::vector<SlingshotPreset> SlingshotPresets() const {
        std::vector<SlingshotPreset> presets;
        if (!slingshot) return presets;
        for (const int level : slingshot->Milestones())
            presets.push_back({fmt::format("{}_Slingshot_{}", pig.pigName, level), slingshot->At(level)});
        return presets;
    }
};

/// The document laid over the one that it extends.
Json WithInherited(const Reader& reader, int depth = 0) {
    const auto extends = reader.Member("extends");
    if (!extends) return reader.Value();
    const std::string path = extends->AsString();
    // Up to eight ancestors may be chained. If the eighth extends yet another document, the chain
    // is taken for a circle, which would otherwise recurse without end.
    if (depth == MaxInheritanceDepth) extends->Fail("pigs extend each other in a circle");

    Json merged = WithInherited(Reader(*Content::Document(path), JsonForm::Content, path), depth + 1);
    // The nearer document wins. Objects merge key by key, an array replaces the inherited one
    // whole, and a null removes the inherited value. The patch brings its own "extends" along,
    // which is why that key is erased afterwards.
    merged.merge_patch(reader.Value());
    merged.erase("extends");
    return merged;
}

} // namespace

const UpgradeTrackConfig* PigFlightConfig::FindTrack(UpgradeCategory category) const {
    const auto found =
        std::ranges::find_if(tracks, [&](const auto& track) { return track && track->category == category; });
    return found == tracks.end() ? nullptr : found->Get();
}

bool PigFlightConfig::UsesFlightPresets() const {
    // Only tracks of the Pig category count here, and empty entries are skipped.
    return std::ranges::any_of(tracks, [](const auto& track) {
        return track && track->category == UpgradeCategory::Pig && track->UsesFlightPresets();
    });
}

void PigFlightConfig::Read(const Reader& reader) {
    const Json merged = WithInherited(reader);
    PigDocument document{*this};
    reader.With(merged).Read(document);

    // Reading again replaces the tracks instead of adding to them.
    tracks.clear();
    for (auto& [name, track] : document.tracks) {
        track.trackName = name;
        // The track refers back to this very object, so the config has to stay where it is for as
        // long as its tracks are used.
        track.assignedPig = this;
        // Each track of a category gets the same presets, since the curves belong to the pig and
        // not to the track.
        if (track.category == UpgradeCategory::Pig) track.physicsByMilestone = document.FlightPresets();
        if (track.category == UpgradeCategory::Slingshot) track.slingshotByMilestone = document.SlingshotPresets();
        tracks.emplace_back(std::make_shared<UpgradeTrackConfig>(std::move(track)));
    }
}

} // namespace Vostrelin
