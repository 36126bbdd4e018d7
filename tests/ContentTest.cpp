/*
 * Checks the content documents by themselves and against the game's source text. One test loads
 * every listed document and builds those that count as templates. The other gathers sound ids from
 * two sides, string literals under `src/game` and strings under sound-like keys in the JSON, into
 * one set of id and place, then looks each up. Ids that sources loop are also kept apart, since
 * their scores must loop too.
 */
#include "engine/content/Content.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Build.h"
#include "tests/support/EngineTest.h"

#include <fstream>
#include <regex>
#include <set>

namespace Engine {
namespace {

using AllContent = EngineTest;

/// Documents in these folders have formats of their own, or are pieces that only stand inside another template.
bool IsTemplate(const std::string& path, const Json& document) {
    for (std::string_view folder : {"config/", "pigs/", "actors/parts/", "models/", "clips/", "sounds/", "animations/",
                                    "ui/icons/", "ui/styles", "materials/"})
        if (path.starts_with(folder)) return false;
    return document.is_object();
}

TEST_F(AllContent, EveryDocumentParsesAndEveryTemplateBuilds) {
    for (const std::string& path : Content::List("")) {
        // Caught inside the loop, so one broken document is reported and the rest are still
        // checked.
        try {
            if (IsTemplate(path, *Content::Document(path))) Template(path).Prototype();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

bool NamesSounds(std::string key) {
    // Lower case first, so that `hitSound` and `sound` both match; `sounds` does not.
    std::ranges::transform(key, key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return key.ends_with("sound") || key.ends_with("sfx") || key.ends_with("music");
}

/// The strings under keys that name sounds, and the sounds that a source loops, by the document that names them.
void FindSounds(const Json& json, bool named, const std::string& path,
                std::set<std::pair<std::string, std::string>>& found, std::set<std::string>& looped) {
    if (json.is_string() && named && !json.get<std::string>().empty()) found.emplace(json.get<std::string>(), path);
    if (json.is_object() && json.contains("AudioSource") && json["AudioSource"].value("loop", false))
        looped.insert(json["AudioSource"].value("sound", ""));
    if (!json.is_structured()) return;
    // Once a key names sounds, all below it counts: `"hitSound": ["A", "B"]` gives both A and B,
    // as an array's items inherit `named`.
    for (const auto& entry : json.items())
        FindSounds(entry.value(), named || (json.is_object() && NamesSounds(entry.key())), path, found, looped);
}

/// The ids written in the code where it plays a sound, or names one.
std::set<std::pair<std::string, std::string>> SoundsInCode() {
    // Matched against text up to a semicolon, not a line, so a call broken over several lines is
    // still seen whole.
    static const std::regex Plays(R"(Audio::\w+\(|Play(Sound|Sfx|OneShot)\(|(Sound|Music)\w*(\[\])?\s*(=|\{))");
    static const std::regex Tag(R"(HasTag\("\w+"\))"), Id(R"x("([A-Z][A-Za-z0-9]*)")x");
    std::set<std::pair<std::string, std::string>> found;
    for (const auto& file : std::filesystem::recursive_directory_iterator(Build::SourceDir() / "src/game")) {
        std::ifstream stream(file.path());
        std::string statement;
        while (std::getline(stream, statement, ';')) {
            if (!std::regex_search(statement, Plays)) continue;
            // A tag is a capitalised literal as well, and would be taken for a sound id if it
            // stayed in the statement.
            statement = std::regex_replace(statement, Tag, "");
            for (std::sregex_iterator id(statement.begin(), statement.end(), Id), end; id != end; ++id)
                found.emplace((*id)[1], file.path().filename().string());
        }
    }
    return found;
}

TEST_F(AllContent, EverySoundThatIsPlayedIsThere) {
    std::set<std::pair<std::string, std::string>> named = SoundsInCode();
    // A known id from the code: had the search found nothing, the loop below would have less to
    // check and still pass.
    EXPECT_TRUE(named.contains({"SlingshotShoot", "SlingshotController.cpp"})) << "the code is not searched";
    std::set<std::string> looped;
    for (const std::string& path : Content::List(""))
        if (!path.starts_with("sounds/")) FindSounds(*Content::Document(path), false, path, named, looped);
    EXPECT_TRUE(named.contains({"RotorLoop", "hazards/helicopter"})) << "the content is not searched";
    for (const auto& [id, where] : named)
        EXPECT_TRUE(Audio::Exists(id)) << where << " plays \"" << id << "\", which is not in content/sounds";
    // `FindScore` is dereferenced only once `Exists` has held, so a missing sound fails here
    // rather than crashing.
    for (const std::string& id : looped)
        EXPECT_TRUE(Audio::Exists(id) && GetSystem<AudioSystem>().FindScore(id)->loops)
            << id << " is looped but has no loop= in its mix";
}

} // namespace
} // namespace Engine
