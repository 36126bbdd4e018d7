#pragma once

#include "engine/json/Fields.h"

/// Reads as much of a document as can be read: a member that does not fit keeps its default.
namespace Vostrelin::LenientConfigReader {

/// Offers `read` ever more of `token`; the last call that does not throw has had all that fits. Each part left out
/// adds a line to `problems`.
void ReadWhatFits(const Engine::Json& token, const std::function<void(const Engine::Json&)>& read,
                  std::vector<std::string>& problems);

template <class T>
T Read(const Engine::Json& token, std::vector<std::string>* problems = nullptr) {
    T record{};
    std::vector<std::string> unheard;
    ReadWhatFits(
        token, [&record](const Engine::Json& json) { record = Engine::FromJson<T>(json); },
        problems ? *problems : unheard);
    return record;
}

/// Reads a document from its text. Text that does not parse gives the defaults, and a line in `problems` says so.
template <class T>
T ReadText(std::string_view text, std::string_view source, std::vector<std::string>& problems) {
    try {
        return Read<T>(Engine::ParseJson(text, source), &problems);
    } catch (const Engine::JsonError& error) {
        problems.push_back(std::string("unreadable, defaults used: ") + error.what());
        return T{};
    }
}

} // namespace Vostrelin::LenientConfigReader
