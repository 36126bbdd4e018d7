#pragma once

#include "engine/core/Strings.h"
#include "engine/json/Json.h"
#include "engine/platform/Files.h"

namespace Vostrelin {

/// The lines of one call ("event", "purchase") that a stand-in has written in the running game's data folder.
inline std::vector<Engine::Json> JournalCalls(std::string_view call, std::string_view file) {
    using namespace Engine;
    std::vector<Json> lines;
    const std::string text = Files::Read(Files::DataPath(file)).value_or("");
    for (const std::string& line : Strings::Split(text, '\n', Strings::EmptyPieces::Drop))
        if (Json entry = ParseJson(line); entry["call"] == call) lines.push_back(std::move(entry));
    return lines;
}

/// The events that a stand-in has written: all, or those of one name.
inline std::vector<Engine::Json> JournalEvents(std::string_view name = {}, std::string_view file = "analytics.jsonl") {
    std::vector<Engine::Json> events = JournalCalls("event", file);
    std::erase_if(events, [&](const Engine::Json& event) { return !name.empty() && event["name"] != name; });
    return events;
}

} // namespace Vostrelin
