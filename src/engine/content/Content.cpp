/*
 * Serves the JSON documents and text files of the content folder, and caches what is made from
 * them. One Store holds both the parsed documents and the made things. Document looks there before
 * it reads the disk, which is how a provided document takes precedence over a file. Providing a
 * document also drops the things made under its path, so the next request builds them from the new
 * one.
 */
#include "engine/content/Content.h"

#include "engine/core/Runtime.h"
#include "engine/core/ScopeExit.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace Engine::Content {
namespace {

constexpr std::string_view Extension = ".json";

struct Store final : System {
    using Key = std::pair<Type, std::string>;

    std::map<std::string, std::shared_ptr<const Json>, std::less<>> documents;
    std::map<Key, std::shared_ptr<void>> made;
    // The keys whose maker is still running; meeting one again means a cycle.
    std::set<Key> making;
};

/// Paths also come from downloaded documents, so none may lead out of the folder.
bool StaysInside(const std::filesystem::path& path) {
    // An absolute path would replace the root when joined to it. Any ".." is refused, even in
    // "a/../b", which would stay inside.
    return path.is_relative() && std::ranges::none_of(path, [](const auto& step) { return step == ".."; });
}

std::string FileOf(std::string_view path) {
    return std::string(path).append(Extension);
}

} // namespace

std::filesystem::path Root() {
    return Runtime::Current().Options().contentDir;
}

bool Exists(std::string_view path) {
    if (GetSystem<Store>().documents.contains(path)) return true;
    // With an error code, a file system failure answers false instead of throwing.
    std::error_code error;
    return StaysInside(path) && is_regular_file(Root() / FileOf(path), error);
}

std::string ReadText(std::string_view file) {
    std::ifstream stream;
    // A path that leads outside is never opened and fails with the same error as a missing file.
    if (StaysInside(file)) stream.open(Root() / file, std::ios::binary);
    if (!stream.is_open()) throw JsonError(fmt::format("{}: there is no such content", file));
    std::ostringstream text;
    text << stream.rdbuf();
    return std::move(text).str();
}

std::shared_ptr<const Json> Document(std::string_view path) {
    auto& documents = GetSystem<Store>().documents;
    if (const auto found = documents.find(path); found != documents.end()) return found->second;
    const std::string file = FileOf(path);
    // The right side is evaluated first, so a document that fails to parse leaves no empty entry
    // behind.
    return documents[std::string(path)] = std::make_shared<Json>(ParseJson(ReadText(file), file));
}

std::vector<std::string> List(std::string_view folder) {
    std::vector<std::string> paths;
    if (!StaysInside(folder)) return paths;
    // A folder that cannot be opened gives an empty list.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Root() / folder, error))
        if (entry.path().extension() == Extension)
            paths.push_back(entry.path().lexically_relative(Root()).replace_extension().generic_string());
    std::ranges::sort(paths);
    return paths;
}

void Provide(std::string_view path, Json document) {
    Store& store = GetSystem<Store>();
    store.documents[std::string(path)] = std::make_shared<Json>(std::move(document));
    // Whoever still holds an old thing keeps it alive through the shared pointer.
    std::erase_if(store.made, [&](const auto& entry) { return entry.first.second == path; });
}

std::shared_ptr<void> Cached(Type type, std::string_view key, const std::function<std::shared_ptr<void>()>& make) {
    Store& store = GetSystem<Store>();
    const Store::Key fullKey{type, key};
    if (const auto found = store.made.find(fullKey); found != store.made.end()) return found->second;

    // Catches a record "a" that loads "b", which loads "a" again, before it recurses without end.
    if (!store.making.insert(fullKey).second) throw JsonError(fmt::format("{}: contains itself", key));
    // Clears the mark even when the maker throws, so that a later call can try again.
    const ScopeExit done([&] { store.making.erase(fullKey); });
    auto made = make();
    return store.made[fullKey] = std::move(made);
}

void ForgetUnused(std::initializer_list<Type> types) {
    std::erase_if(GetSystem<Store>().made, [&](const auto& entry) {
        // A count of 1 is the cache's own reference. A thing held by another cached thing may need
        // a further call after that one is gone.
        return entry.second.use_count() == 1 && std::ranges::find(types, entry.first.first) != types.end();
    });
}

} // namespace Engine::Content
