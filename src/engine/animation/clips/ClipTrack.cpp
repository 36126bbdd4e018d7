/*
 * Turns a clip's "tracks" object into ClipTracks and later samples them. Reading goes node by node
 * and property by property: the name is parsed first, then a track is found or made for it, and
 * then each component it covers gets its own Signal. Axes written apart therefore end up side by
 * side in one track. Sampling gives four numbers whatever the property, with the neutral value in
 * the components that nothing was written for.
 */
#include "engine/animation/clips/ClipTrack.h"

#include "engine/json/Fields.h"

#include <algorithm>

namespace Engine {
namespace {

/// A parsed "rotation.x" or "shape.Blink".
struct PropertyName {
    // `shape` is filled for Shape alone. `axis` stays empty when the whole property is written at
    // once.
    ClipProperty property;
    std::string shape;
    std::optional<int> axis;
};

// Also the number of leading entries of ClipTrack::signals that a property fills; the rest keep
// their defaults.
int ComponentCount(ClipProperty property) {
    switch (property) {
    case ClipProperty::Position:
    case ClipProperty::Rotation:
    case ClipProperty::Scale: return 3;
    case ClipProperty::Size: return 2;
    case ClipProperty::Color: return 4;
    default: return 1;
    }
}

// Fails at `place` on a name that makes no sense. "rotation.y" gives Rotation with axis 1, since
// 'y' - 'x' is 1; "size.z" fails, because 2 is not below the two components of Size.
PropertyName ParsePropertyName(std::string_view text, const Reader& place) {
    const std::size_t dot = text.find('.');
    const std::string_view suffix = dot == text.npos ? "" : text.substr(dot + 1);
    const auto property = ParseEnum<ClipProperty>(text.substr(0, dot));
    if (!property) place.Fail("unknown property");
    if (property == ClipProperty::Shape) {
        if (suffix.empty()) place.Fail("expected shape.NAME");
        return {*property, std::string(suffix), std::nullopt};
    }
    if (suffix.empty()) return {*property, {}, std::nullopt};
    const int axis = suffix.size() == 1 ? suffix[0] - 'x' : -1;
    // The comparison leans on the order of the enum: Position to Size come first and are the only
    // properties with axes. A suffix of 'w' gives -1 and fails too.
    if (*property > ClipProperty::Size || axis < 0 || axis >= ComponentCount(*property)) place.Fail("unknown axis");
    return {*property, {}, axis};
}

/// Reads one component of a property.
struct SignalReader {
    // Held by reference, so the name must outlive the reader.
    const PropertyName& name;
    int axis;
    bool loop;

    float Number(const Reader& value) const {
        if (name.property == ClipProperty::Active) return value.AsBool() ? 1 : 0;
        if (name.property == ClipProperty::Color) return value.As<Color>().ToVector()[axis];
        // A single number serves every component, so a scale of 2 is 2 on all three axes.
        if (!value.IsArray() || name.axis || ComponentCount(name.property) == 1) return value.AsFloat();
        if (value.Size() == 2 && name.property != ClipProperty::Rotation) // On a UI node z may be left out.
            return Vector3(value.As<Vector2>(), name.property == ClipProperty::Scale ? 1 : 0)[axis];
        return value.As<Vector3>()[axis];
    }

    // An array counts as a list of keys only when its first element is itself an array: [1, 2, 3]
    // is a constant vector, [[0, 1], [2, 5]] is two keys. Called once per component, it picks that
    // component out of each key.
    Curve Keys(const Reader& value) const {
        if (!value.IsArray() || value.Size() == 0 || !value.Element(0).IsArray()) return Curve::Constant(Number(value));
        std::vector<Keyframe> keys;
        for (std::size_t i = 0; i < value.Size(); ++i) {
            const Reader key = value.Element(i);
            if (key.Size() != 2 && key.Size() != 3) key.Fail("expected [seconds, value] or [seconds, value, ease]");
            const float time = key.Element(0).AsFloat();
            // Two keys at the same time are accepted; only going back is an error.
            if (!keys.empty() && time < keys.back().time) key.Fail("keys must be in order of time");
            keys.push_back({time, Number(key.Element(1)), Infinity, Infinity});
            if (key.Size() == 3) keys.back().ease = key.Element(2).As<Ease>();
        }
        // On and off are not smoothed as the other properties are.
        if (name.property == ClipProperty::Active) return Curve(std::move(keys));
        return Curve::Smooth(std::move(keys), loop ? Curve::Ends::Looping : Curve::Ends::Flat);
    }

    // Only an object can carry a wave; any other value is all base. Members left out keep the
    // defaults of Signal, so a wave without a base swings around the neutral value.
    ClipTrack::Signal Read(const Reader& value) const {
        if (!value.IsObject()) return {Keys(value)};
        ClipTrack::Signal signal;
        value.ForEachMember([&](const std::string& member, const Reader& setting) {
            if (member == "base")
                signal.base = Keys(setting);
            else if (member == "wave")
                signal.wave = Number(setting);
            else if (member == "cycles")
                signal.cycles = setting.AsFloat();
            else if (member == "phase")
                signal.phase = setting.AsFloat();
            else
                setting.Fail("unknown member");
        });
        return signal;
    }
};

/// The axes of a property may be written apart, but share one track.
ClipTrack& TrackFor(std::vector<ClipTrack>& tracks, std::string node, const PropertyName& name) {
    // A trailing '?' marks the node as optional and is no part of its name. When several entries
    // share a track, the first one decides whether it is optional.
    const bool optional = node.ends_with('?');
    if (optional) node.pop_back();
    for (ClipTrack& track : tracks)
        if (track.node == node && track.property == name.property && track.shape == name.shape) return track;
    // The reference holds only until the next track is added.
    return tracks.emplace_back(ClipTrack{std::move(node), optional, name.property, name.shape, {}});
}

} // namespace

Vector4 ClipTrack::Sample(float seconds, float clipLength) const {
    Vector4 value;
    for (int axis = 0; const Signal& signal : signals) {
        value[axis] = signal.base.IsEmpty() ? Neutral() : signal.base.Evaluate(seconds);
        // `cycles` counts swings over the whole clip, not per second. With one cycle and a clip of
        // 2 seconds the sine peaks at 0.5 seconds; a phase of 0.25 moves that peak to the start. A
        // whole number of cycles meets itself at the seam of a loop.
        if (signal.wave != 0)
            value[axis] += signal.wave * std::sin(2 * Pi * (signal.cycles * seconds / clipLength + signal.phase));
        ++axis;
    }
    return value;
}

std::vector<ClipTrack> ReadClipTracks(const Reader& reader, bool loop) {
    std::vector<ClipTrack> tracks;
    reader.ForEachMember([&](const std::string& node, const Reader& properties) {
        properties.ForEachMember([&](const std::string& text, const Reader& value) {
            const PropertyName name = ParsePropertyName(text, value);
            ClipTrack& track = TrackFor(tracks, node, name);
            // Without an axis in the name every component is read from the same value; with one,
            // only that signal is written and its neighbours stay as they were.
            for (int axis = 0; axis < ComponentCount(name.property); ++axis)
                if (name.axis.value_or(axis) == axis)
                    track.signals[static_cast<std::size_t>(axis)] = SignalReader{name, axis, loop}.Read(value);
        });
    });
    return tracks;
}

} // namespace Engine
