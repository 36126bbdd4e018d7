/*
 * Turns a folder's JSON documents into bundles named by the SHA-256 of their bytes, with a catalog
 * that lists them. The first request makes the whole set while it holds the mutex; later ones look
 * names up in that map, so an edit on disk is not seen until a restart.
 */
#include "server/ContentApi.h"

#include "engine/content/ContentCatalog.h"
#include "engine/core/Crypto.h"
#include "engine/platform/Files.h"
#include "server/RemoteConfigApi.h"

#include <httplib.h>

namespace Server {

using namespace Engine;

ContentApi::ContentApi(httplib::Server& http, std::filesystem::path contentDir) : _contentDir(std::move(contentDir)) {
    http.Get(R"(/(?:content|mirror)/([-\w.]{1,200}))", [this](const httplib::Request& request, auto& response) {
        const std::scoped_lock alone(_mutex);
        if (_files.empty()) Build();
        const auto file = _files.find(request.matches[1]);
        if (file == _files.end()) return ReplyError(response, Status::NotFound, "There is no such file");
        response.set_content(file->second, "application/octet-stream");
    });
}

void ContentApi::Build() {
    std::map<std::string, std::string> files;
    ContentCatalog catalog;
    const auto offer = [&](const std::string& name, const std::string& key, const std::filesystem::path& file) {
        const std::string bytes = DumpJson({{key, ParseJson(Files::Read(file).value_or(""), file.string())}});
        const std::string hash = Crypto::ToHex(Crypto::Sha256(bytes));
        catalog.bundles.push_back({.name = name, .hash = hash, .size = std::ssize(bytes), .keys = {key}});
        files[fmt::format("{}_{}.bundle", name, hash)] = bytes;
    };
    for (const auto& file : DocumentsIn(_contentDir / "cities"))
        offer(file.stem(), "cities/" + file.stem().string(), file);
    // Rooms that the game downloads when a player first enters them.
    for (const std::string key : {"pet/room"}) {
        const std::filesystem::path file = _contentDir / (key + ".json");
        if (!std::filesystem::exists(file)) continue; // a content folder without the room serves without it
        std::string name = key;
        // The route takes no slash in a name, so "pet/room" is served as "pet_room", while the key
        // inside the bundle keeps its slash.
        std::ranges::replace(name, '/', '_');
        offer(name, key, file);
    }
    // Written after every `offer`, since the catalog must list them all; the hash covers exactly
    // the text that is served.
    const std::string& text = files["catalog.json"] = ToJsonText(catalog);
    files["catalog.hash"] = Crypto::ToHex(Crypto::Sha256(text));
    // Published only when complete: a document that throws on the way leaves `_files` empty, and
    // the next request builds again.
    _files = std::move(files);
}

} // namespace Server
