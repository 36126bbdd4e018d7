#pragma once

#include "game/rules/MultiplayerSettings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Server {

struct RelayOptions {
    std::string host = "127.0.0.1";
    /// For UDP, and for TCP where UDP is blocked. 0 takes a free one.
    int port = 0;
    /// When TCP must listen elsewhere: 0 keeps to `port`.
    int streamPort = 0;
    /// PEM files. With them TCP speaks TLS; without, TCP serves only games on this machine.
    std::filesystem::path certificate{};
    std::filesystem::path privateKey{};
    /// The regions that this relay serves, first the default.
    std::vector<std::string> regions{"eu"};
    /// The games that may sign in: each app id with the versions that it takes. Any other is refused, so that nobody
    /// can make the relay keep tables for made-up ones.
    std::map<std::string, std::vector<std::string>> apps{
        {Vostrelin::MultiplayerSettings::ProdPhotonAppId, {Vostrelin::MultiplayerSettings::PhotonAppVersion}},
        {Vostrelin::MultiplayerSettings::DevPhotonAppId, {Vostrelin::MultiplayerSettings::PhotonAppVersion}}};
    /// How many connections at once, on UDP and on TCP alike.
    std::size_t capacity = 4000; // the library takes at most 4095
    /// TCP links from one address at once, so that one machine cannot take every place. Players behind one router
    /// share an address, so it is far above what one game opens.
    std::size_t streamLinksPerAddress = 64;
    /// UDP connections from one address at once, for the same reason and as far above what one game opens.
    std::size_t peersPerAddress = 64;
    /// A TCP link heard from for no longer than this is closed, as UDP gives up a silent peer; games say that they
    /// are there more often (`RealtimeKeepAliveMs`).
    double streamSilenceSeconds = 60;
    /// Joins by id or at random that one link, and one address, may ask for: a burst, then a steady pace. Plenty for
    /// people who type a code or pick a room, even many behind one router; far too few to guess a password, and one
    /// address needs more than half an hour to try the ten thousand friends codes. One address gets at most its burst
    /// and a second of its pace, ten, in any second.
    struct Pace {
        double burst;
        double perSecond;
    };
    Pace joinsPerLink{4, 2};
    Pace joinsPerAddress{5, 5};
    /// Rooms that one link, and one address, may make: each made and left is told to everyone who browses its lobby.
    /// A link's burst covers a friends room that draws taken codes a few times over, and the steady pace a room for
    /// every race, many times over.
    Pace roomsPerLink{8, 1};
    Pace roomsPerAddress{20, 5};
    /// Changes of a room's listing that are told at once to everyone who browses its lobby, paid by the link and
    /// the address of the room's master as rooms made are: its properties, its members coming and going, its being
    /// shown or hidden. Beyond them a room is told once a try comes back, as it stands then, so that browsers see
    /// each room late by a second at most and never more often than that.
    Pace listingsPerLink{8, 1};
    Pace listingsPerAddress{20, 5};
    /// The rounds of one room that are told to `roundStarted`: a round takes more than ten seconds from its start to
    /// the next one's, with its countdown, its race and its results, so these are never fewer than a room can play.
    /// A master that puts its room into play over and over gets its rounds counted, so that those told later keep
    /// their numbers, but not told: they pay nothing.
    Pace roundsPerRoom{5, 0.2};
    /// A connection that has not signed in by then is closed, so that silent ones cannot hold the places.
    double signInSeconds = 10;
    /// True when `proof` is the HMAC of `message` under the digest of a token that the backend issued to the player
    /// (`Engine::RealtimeSignInProof`), so that the token itself never reaches the relay. Called from the relay's
    /// own thread.
    std::function<bool(const std::string& userId, const std::vector<std::uint8_t>& message, const std::string& proof)>
        checkProof;
    /// A room's master put it into play: its `round`-th round (1 for the first) starts with `racers`, the ids that the
    /// relay published for its members then. Called from the relay's own thread.
    std::function<void(const std::string& roomId, int round, const std::vector<std::string>& racers)> roundStarted;
};

/// The race relay: games sign in, list the rooms of a lobby, create and enter rooms, share the room's properties
/// and pass events to each other through it. Games of another app id, version or region never meet. It runs on a
/// thread of its own from its construction to its destruction; the constructor throws when the port cannot be had.
///
/// Rooms belong to the one relay that made them, so a region grows by listing more relays: a game keeps to the
/// relay on which it found or made its room.
class Relay {
public:
    explicit Relay(RelayOptions options);
    ~Relay();

    int Port() const;
    /// Rooms open now, for tests and the load tool.
    std::size_t RoomCount() const;

private:
    class Implementation;
    std::unique_ptr<Implementation> _implementation;
};

} // namespace Server
