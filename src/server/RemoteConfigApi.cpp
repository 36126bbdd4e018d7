#include "server/RemoteConfigApi.h"

#include "engine/platform/Files.h"

#include <httplib.h>

namespace Server {
namespace {

using namespace Engine;

/// A broken document fails the whole answer: the games then keep their last good set rather than lose one key.
Json ReadSettings(const std::filesystem::path& folder) {
    Json settings = Json::object();
    for (const auto& file : DocumentsIn(folder))
        settings[file.stem().string()] = ParseJson(Files::Read(file).value_or(""), file.string());
    return settings;
}

} // namespace

std::set<std::filesystem::path> DocumentsIn(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> files;
    std::error_code noFolder;
    for (const auto& entry : std::filesystem::directory_iterator(folder, noFolder))
        if (entry.path().extension() == ".json") files.insert(entry.path());
    return files;
}

void AddRemoteConfigApi(httplib::Server& http, std::filesystem::path folder, Json overrides) {
    http.Post("/remote-config", [folder, overrides](const httplib::Request&, httplib::Response& response) {
        Json body;
        body["configs"]["settings"] = ReadSettings(folder);
        body["configs"]["settings"].merge_patch(overrides);
        ReplyJson(response, body);
    });
}

} // namespace Server
