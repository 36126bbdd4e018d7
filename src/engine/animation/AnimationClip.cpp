/*
 * Reads a clip from its document and checks it as a whole. The members may come in any order; the
 * length is settled last, since it may depend on the tracks and events.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/json/Fields.h"

#include <algorithm>

namespace Engine {
namespace {

std::vector<ClipEvent> ReadEvents(const Reader& reader) {
    std::vector<ClipEvent> events;
    for (std::size_t i = 0; i < reader.Size(); ++i) {
        const Reader event = reader.Element(i);
        if (event.Size() != 2 && event.Size() != 3) event.Fail("expected [seconds, name] or [seconds, name, integer]");
        events.push_back({event.Element(0).AsFloat(), event.Element(1).AsString(),
                          event.Size() == 3 ? event.Element(2).As<int>() : 0});
    }
    // Stable, so that events of the same moment keep the document's order. LastMoment and the
    // check at the end of Read take the last element for the latest event.
    std::ranges::stable_sort(events, {}, &ClipEvent::time);
    return events;
}

float LastMoment(const AnimationClip& clip) {
    float last = clip.events.empty() ? 0 : clip.events.back().time;
    for (const ClipTrack& track : clip.tracks)
        for (const ClipTrack::Signal& signal : track.signals)
            last = std::max(last, signal.base.EndTime());
    return last;
}

} // namespace

void AnimationClip::Read(const Reader& reader) {
    name = reader.Source().substr(reader.Source().rfind('/') + 1);
    // Read ahead of the rest, because the tracks need it and may stand before it in the document.
    if (const auto member = reader.Member("loop")) loop = member->AsBool();
    std::optional<float> givenLength;
    reader.ForEachMember([&](const std::string& member, const Reader& value) {
        if (member == "tracks")
            tracks = ReadClipTracks(value, loop);
        else if (member == "events")
            events = ReadEvents(value);
        else if (member == "length")
            givenLength = value.AsFloat();
        else if (member != "loop")
            value.Fail("unknown member");
    });
    const float last = LastMoment(*this);
    // Without a given length, a clip whose last key or event is at 0.8 lasts 0.8 seconds, and one
    // with nothing after 0 lasts 1.
    length = givenLength.value_or(last > 0 ? last : 1);
    if (length <= 0) reader.Fail("the length must be above 0");
    if (!events.empty() && events.back().time > length) reader.Fail("an event lies after the end");
}

} // namespace Engine
