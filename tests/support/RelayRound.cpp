/*
 * Plays a round with a single client against a running relay, in a fixed order: fetch a token over
 * HTTP, connect, create a room, change its properties, leave. The callbacks raise flags in
 * `heard`, and `until` services the client until the current step's flag is up. A step that gets
 * no answer throws, so a returned id means that the room was made and its properties changed.
 */
#include "tests/support/RelayRound.h"

#include "engine/json/Json.h"
#include "engine/net/realtime/RealtimeClient.h"
#include "game/rules/MultiplayerSettings.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

namespace Server {

using namespace Engine;

std::string RunRelayRound(const Backend& backend, const std::string& playerId, const std::string& sessionTicket,
                          const Backend* issuer) {
    httplib::Client http((issuer != nullptr ? *issuer : backend).Url());
    const auto answer = http.Post("/Client/GetPhotonAuthenticationToken", {{"X-Authorization", sessionTicket}}, "{}",
                                  "application/json");
    // `answer` is empty when the request itself failed, so it is tested before its status is read.
    if (!answer || answer->status != 200) throw std::runtime_error("No relay token");
    const std::string token = ParseJson(answer->body)["data"]["PhotonCustomAuthenticationToken"];

    struct Heard : RealtimeListener {
        bool in = false, created = false, playing = false;
        void OnConnectedToMaster(const std::string&) override { in = true; }
        void OnJoinedRoom(bool) override { created = true; }
        void OnRoomPropertiesChanged(const RealtimeProperties&) override { playing = true; }
    } heard;
    RealtimeClient client(heard);
    // `done` must stay a reference: the callbacks change the flag while the loop runs, and a copy
    // would never turn true. With 5000 turns of at least 1 ms each, a silent relay is given at
    // least five seconds.
    const auto until = [&](const bool& done, const char* what) {
        for (int i = 0; i < 5000 && !done; ++i) {
            client.Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!done) throw std::runtime_error(std::string("The relay never answered ") + what);
    };
    if (!client.Connect("127.0.0.1", backend.RelayPort(),
                        {.appId = Vostrelin::MultiplayerSettings::ProdPhotonAppId,
                         .appVersion = Vostrelin::MultiplayerSettings::PhotonAppVersion,
                         .region = "eu",
                         .userId = playerId,
                         .token = token}))
        throw std::runtime_error("No relay");
    until(heard.in, "the sign-in");
    client.CreateRoom({.maxPlayers = 4, .properties = {{"m", "q"}}});
    until(heard.created, "the room");
    // Taken while the client is still in the room, since the id is needed after it has left.
    const std::string room = client.Room()->id;
    client.SetRoomProperties({{"ph", std::int32_t{1}}, {"re", std::int64_t{0}}});
    until(heard.playing, "the round");
    client.LeaveRoom();
    // Gives the client one more turn to handle the leaving before it is destroyed; no reply is
    // awaited.
    client.Service();
    return room;
}

} // namespace Server
