/*
 * Blends colours between stops ordered by time, and converts the stops from and to content.
 * `Evaluate` searches by halves and needs that order, so `Read` sends its list through the sorting
 * constructor.
 */
#include "engine/core/Gradient.h"

#include "engine/json/Fields.h"

#include <algorithm>

namespace Engine {

Gradient::Gradient(std::vector<Stop> stops) : _stops(std::move(stops)) {
    // Stable, so stops at the same time keep their given order and form a hard step from the first
    // to the last of them.
    std::ranges::stable_sort(_stops, {}, &Stop::time);
}

Color Gradient::Evaluate(float time) const {
    if (_stops.empty()) return Color::White;
    // The first stop later than `time`. Times before the first stop or after the last take that
    // stop's colour.
    const auto next = std::ranges::upper_bound(_stops, time, {}, &Stop::time);
    if (next == _stops.begin()) return next->color;
    const Stop& previous = *std::prev(next);
    return next == _stops.end() ? previous.color
                                : Lerp(previous.color, next->color, InverseLerp(previous.time, next->time, time));
}

void Gradient::Read(const Reader& reader) {
    // An array that begins with a number is a single colour, not a list of stops.
    if (!reader.IsArray() || (reader.Size() > 0 && reader.Element(0).IsNumber())) {
        _stops = {{0, reader.As<Color>()}};
        return;
    }
    std::vector<Stop> stops;
    for (std::size_t i = 0; i < reader.Size(); ++i) {
        const Reader stop = reader.Element(i);
        // Any other element is a bare colour placed by its index: the second of three gets time
        // 0.5.
        if (stop.IsArray() && stop.Size() == 2)
            stops.push_back({stop.Element(0).AsFloat(), stop.Element(1).As<Color>()});
        else
            stops.push_back(
                {InverseLerp(0, static_cast<float>(reader.Size() - 1), static_cast<float>(i)), stop.As<Color>()});
    }
    *this = Gradient(std::move(stops));
}

void Gradient::Write(Writer& writer) const {
    writer.BeginArray();
    for (const Stop& stop : _stops) {
        Writer element = writer.AddElement();
        element.BeginArray();
        element.AddElement().Write(stop.time);
        element.AddElement().Write(stop.color);
    }
}

} // namespace Engine
