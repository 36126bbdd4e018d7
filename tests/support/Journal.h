#pragma once

#include "engine/core/Strings.h"
#include "engine/json/Json.h"
#include "engine/platform/Files.h"

namespace Vostrelin {

/// The events that a stand-in has written in the running game's data folder: all, or those of one name.
inline std::vector<Engine::Json> JournalEvents(std::string_view name = {}, std::string_view file = "analytics.jsonl") {
    using namespace Engine;
    std::vector<Json> events;
    const std::string text = Files::Read(Files::DataPath(file)).value_or("");
    for (const std::string& line : Strings::Split(text, '\n', Strings::EmptyPieces::Drop))
        if (Json entry = ParseJson(line); entry["call"] == "event" && (name.empty() || entry["name"] == name))
            events.push_back(std::move(entry));
    return events;
}

} // namespace Vostrelin
