/*
 * Drives the backend from outside, over loopback sockets: its HTTP and HTTPS routes, its SNTP
 * answers and its relay. A test uses either the server of the fixture or a Backend of its own with
 * limits small enough to reach. Ordinary requests go through the game's Http or through httplib;
 * where the exact bytes and their timing matter, Trickle and TlsHead write to a socket themselves.
 * The tests of load first occupy the server with such clients, then time an honest request and
 * look at what became of the others. An upload takes three steps in order: a login for a ticket, a
 * request for an address, and a PUT to that address.
 */
#include "engine/core/Strings.h"
#include "engine/net/Http.h"
#include "engine/net/Udp.h"
#include "engine/net/realtime/RealtimeClient.h"
#include "engine/platform/DataFolderLock.h"
#include "game/race/network/RelayDirectory.h"
#include "game/rules/MultiplayerSettings.h"
#include "server/Connections.h"
#include "server/SupportLogApi.h"
#include "server/players/SqliteDatabase.h"
#include "tests/support/Certificates.h"
#include "tests/support/ServerTest.h"

#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

namespace Server {
namespace {

using namespace Engine;
using namespace std::chrono_literals;

class BackendTest : public ServerTest {
protected:
    HttpResponse Post(const std::string& path, std::string body) {
        return Await(Http::PostJson(server.Url() + path, body, 3));
    }
    int Put(std::string url, std::string body) {
        return Await(
                   Http::Send({.method = "PUT", .url = url, .headers = {{"Content-Type", "text/plain"}}, .body = body}))
            .status;
    }
    /// A session ticket of a new player of `backend`.
    static std::string TicketOf(const Backend& backend, const std::string& player = "ann") {
        httplib::Client client(backend.Url());
        // Lets the same helper log in to a backend that runs on a self-signed certificate.
        client.enable_server_certificate_verification(false);
        const auto login = client.Post("/Client/LoginWithCustomID",
                                       DumpJson({{"CustomId", player}, {"CreateAccount", true}}), "application/json");
        // A login that got no answer gives an empty ticket, as does one whose data holds none.
        return login ? ParseJson(login->body)["data"].value("SessionTicket", "") : "";
    }
    HttpResponse AskToUpload(std::string body, const std::string& ticket) {
        return Await(Http::Send({.method = "POST",
                                 .url = server.Url() + "/get-upload-url",
                                 .headers = {{"Content-Type", "application/json"}, {"X-Authorization", ticket}},
                                 .body = std::move(body)}));
    }
    std::string UploadUrl() {
        // The ticket is kept between calls, since a further login of the same player would replace
        // it.
        if (ticket.empty()) ticket = TicketOf(server);
        // Both names hold parts of a path on purpose: the test of stored logs checks what is left
        // of them in the name of the file.
        return ParseJson(AskToUpload(R"({"fileName":"../../x","userId":"/etc/u-1"})", ticket).body)["uploadUrl"];
    }

    // Empty until the first call of UploadUrl, so a test that sends it by hand has to ask for an
    // address first.
    std::string ticket;
};

TEST_F(BackendTest, TellsTheInjectedTimeOverSntp) {
    // Moves the injected clock by more than a day, so that an answer taken from the machine's own
    // clock would miss by far.
    runtime.Clock().Advance(86'400.5);
    std::vector<uint8_t> request(48);
    // In SNTP the first byte packs the leap indicator, the version and the mode: 0x23 is version 4
    // from a client (mode 3), and the 0x24 expected back is version 4 from a server (mode 4).
    request[0] = 0x23;
    const auto reply = Await(Udp::Ask("127.0.0.1", server.Port(), request, 3)).value();
    ASSERT_EQ(reply.size(), 48u);
    EXPECT_EQ(reply[0], 0x24);
    EXPECT_EQ(reply[1], 2);
    double seconds = 0;
    // Bytes 40 to 47 are the transmit time: four bytes of whole seconds since 1900, then four of
    // fraction, the highest first. Byte 40 is scaled by 2^24, byte 43 by 1, byte 44 by 2^-8 and
    // byte 47 by 2^-32, which sums both halves in one loop.
    for (size_t i = 40; i < 48; ++i)
        seconds += std::ldexp(reply[i], 8 * (43 - static_cast<int>(i)));
    EXPECT_NEAR(seconds, (DateTime::UtcNow() - DateTime(1900, 1, 1)).TotalSeconds(), 0.001);
}

TEST_F(BackendTest, ServesEachDocumentAndRefusesToServeABrokenSet) {
    Publish("nitro", R"({"Boost": 2})");
    Publish("dice", "[1]");
    // The documents come out in the order of their names, not in that of publishing, and without
    // the space that nitro was published with.
    EXPECT_EQ(Post("/remote-config", "{}").body, R"({"configs":{"settings":{"dice":[1],"nitro":{"Boost":2}}}})");
    Publish("dice", "[1");
    // One document that does not parse fails the whole answer, although nitro is still good; a
    // client never gets a set with a part left out.
    EXPECT_EQ(Post("/remote-config", "{}").status, 500);
}

TEST_F(BackendTest, StoresALogOnceUnderANameOfItsOwn) {
    const std::string url = UploadUrl();
    // One byte over the limit is refused without using up the address, which is why the next PUT
    // to it still succeeds.
    EXPECT_EQ(Put(url, std::string(SupportLogApi::MaxLogBytes + 1, 'x')), 413);
    EXPECT_EQ(Put(url, "the log"), 200);
    // A stored log ends its address, so a repeated PUT finds nothing and cannot replace the first
    // text.
    EXPECT_EQ(Put(url, "again"), 404);

    const std::string stale = UploadUrl();
    // An hour is past the life of an address; the injected clock decides that, so the test need
    // not wait.
    runtime.Clock().Advance(3600);
    EXPECT_EQ(Put(stale, "late"), 404);
    // With a good ticket, the body alone is at fault: nothing at all, an array in place of an
    // object, and a file name that is a number.
    for (const char* body : {"", "[]", R"({"fileName":1,"userId":"u"})"})
        EXPECT_EQ(AskToUpload(body, ticket).status, 400);
    // No ticket, and a real one with a character too many: a ticket has to match as a whole.
    for (const std::string& stranger : {std::string(), ticket + "0"})
        EXPECT_EQ(AskToUpload(R"({"fileName":"x","userId":"u"})", stranger).status, 401);

    // Collects what is in the folder after all of the above; the empty braces are the end
    // iterator. One file is expected, so none of the refused uploads left anything behind.
    const std::vector<std::filesystem::path> files(
        std::filesystem::directory_iterator(serverFolder.Path() / "support-logs"), {});
    ASSERT_EQ(files.size(), 1u);
    // The name starts with the user and then the file, each without its slashes and dots:
    // "/etc/u-1" became "etcu-1" and "../../x" became "x". The log thus stays inside the folder
    // whatever names were sent.
    EXPECT_TRUE(files[0].filename().string().starts_with("etcu-1_x_"));
    EXPECT_EQ(Files::Read(files[0]), "the log");
}

TEST_F(BackendTest, RefusesAFormAsABodyAtEveryRouteThatReadsOne) {
    const std::string url = UploadUrl();
    // The one part of the form holds what could pass for a login body, so a refusal cannot be put
    // down to its content.
    const std::string form =
        "--cut\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n{\"CustomId\":\"bob\"}\r\n--cut--\r\n";
    // The path of the upload is cut out of a real, unused address, since the client below wants
    // paths relative to the server.
    const struct {
        const char* method;
        std::string path;
    } cases[] = {
        {"POST", "/Client/LoginWithCustomID"},    {"POST", "/Client/UpdateUserData"},
        {"POST", "/Client/ExecuteCloudScript"},   {"POST", "/get-upload-url"},
        {"PUT", url.substr(server.Url().size())},
    };
    httplib::Client client(server.Url());
    // The ticket is sent along everywhere, so that a route asking for one answers 415 for the form
    // and not 401 for the caller.
    const httplib::Headers headers = {{"X-Authorization", ticket}};
    for (const auto& [method, path] : cases) {
        const std::string type = "multipart/form-data; boundary=cut";
        const auto answer = std::string_view(method) == "PUT" ? client.Put(path, headers, form, type)
                                                              : client.Post(path, headers, form, type);
        ASSERT_TRUE(answer) << method << " " << path << ": " << answer.error();
        EXPECT_EQ(answer->status, 415) << method << " " << path << ": " << answer->body;
        EXPECT_EQ(ParseJson(answer->body)["error"], "A body must be one document, not a form");
    }
    // The address for the log is still good, and the server still answers the same routes.
    EXPECT_EQ(Put(url, "the log"), 200);
    // Bob's account is made here, with the same name that the form carried, now in a plain JSON
    // body.
    EXPECT_EQ(ParseJson(Post("/Client/LoginWithCustomID", R"({"CustomId":"bob","CreateAccount":true})").body)["code"],
              200);
}

TEST_F(BackendTest, AnswersWholeWhateverRangeTheRequestAsksForOrRefusesOneItCannotReadBeforeActing) {
    // Each answer tells what was done, such as the ticket of a login that replaced the one before: a part of it, or a
    // length that no body has, would lose that.
    httplib::Client client(server.Url());
    client.set_read_timeout(3);
    // Read without a Range header, this is the whole document that the later answers are compared
    // with.
    const std::string catalog = client.Get("/content/catalog.json")->body;
    // Each call logs in the same player, so a login that really ran replaces the ticket of the one
    // before.
    const auto login = [&](const char* range) {
        return client.Post("/Client/LoginWithCustomID", {{"Range", range}},
                           R"({"CustomId":"ann","CreateAccount":true})", "application/json");
    };
    // Tells whether a ticket is still good by reading the player's data with it.
    const auto reads = [&](const std::string& ticket) {
        const auto read = client.Post("/Client/GetUserData", {{"X-Authorization", ticket}}, "{}", "application/json");
        return read && read->status == 200;
    };
    // The witness for the refused ranges: it stays good only as long as no further login of ann is
    // carried out.
    const std::string before = TicketOf(server);
    // A range that ends before it starts, a unit other than bytes, and a unit without a range.
    // Each must be refused before the login runs, which the old ticket proves by still working.
    for (const char* unread : {"bytes=5-1", "lines=1-2", "bytes"}) {
        const auto refused = login(unread);
        EXPECT_EQ(refused ? refused->status : 0, 416) << unread;
        EXPECT_TRUE(reads(before)) << unread << ": the login ran all the same";
    }
    // Ranges that can be read: the first six bytes, a start past the end, two pieces, and the last
    // three bytes. For each the server answers 200 with the whole body, never 206 with a part.
    for (const char* range : {"bytes=0-5", "bytes=99999-", "bytes=0-1,3-4", "bytes=-3"}) {
        const auto answer = login(range);
        ASSERT_TRUE(answer) << range << ": " << answer.error();
        EXPECT_EQ(answer->status, 200) << range;
        // Parses without exceptions: text cut short gives a discarded value, which is no object,
        // and the check below can then print the body.
        const Json json = Json::parse(answer->body, nullptr, false);
        ASSERT_TRUE(json.is_object()) << range << ": " << answer->body;
        // The new ticket works, so the answer was whole and the login behind it was carried out.
        EXPECT_TRUE(reads(json["data"].value("SessionTicket", ""))) << range;

        const auto content = client.Get("/content/catalog.json", {{"Range", range}});
        ASSERT_TRUE(content) << range << ": " << content.error();
        EXPECT_EQ(content->status, 200) << range;
        EXPECT_EQ(content->body, catalog) << range;
    }
}

TEST_F(BackendTest, EveryLogCountsAgainstTheCapEvenAnEmptyOne) {
    // The folder is all but full when the server starts: a log already there counts, and so does each empty one.
    const std::filesystem::path logs = serverFolder.Path() / "more" / "support-logs";
    std::filesystem::create_directories(logs);
    Files::Write(logs / "earlier.txt", "");
    // Stretches the file to its size without writing the bytes. It leaves room for exactly two
    // blocks under the cap, and the file has to exist first, because resize_file creates none.
    std::filesystem::resize_file(logs / "earlier.txt", SupportLogApi::MaxFolderBytes - 2 * SupportLogApi::BlockBytes);
    const Backend nearlyFull({.contentDir = serverFolder.Path(), .dataDir = serverFolder.Path() / "more"});
    const std::string owner = TicketOf(nearlyFull);
    // Takes a whole upload of an empty log, from a new address to the PUT, and gives the status of
    // the PUT.
    const auto upload = [&] {
        httplib::Client client(nearlyFull.Url());
        const auto grant = client.Post("/get-upload-url", {{"X-Authorization", owner}},
                                       R"({"fileName":"x","userId":"u"})", "application/json");
        const std::string url = ParseJson(grant->body)["uploadUrl"];
        return client.Put(url.substr(nearlyFull.Url().size()), "", "text/plain")->status;
    };
    EXPECT_EQ(upload(), 200);
    EXPECT_EQ(upload(), 200);
    // Each empty log is counted as one block, so the first two use up the two blocks that were
    // left and the third finds none.
    EXPECT_EQ(upload(), 507) << "a full cap, though every log was empty";
    // The log from before and the two that were accepted; the refused one left no file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(logs), {}), 3);
}

TEST_F(BackendTest, AnswersARequestThatItRefusesBeforeItsBodyEvenToAClientThatSendsAllOfTheBodyFirst) {
    // Twice the largest log, which a request may still carry, and far more than the sockets hold.
    const std::string body(2 * SupportLogApi::MaxLogBytes, 'x');
    const struct {
        const char* method;
        std::string path;
        int status;
    } cases[] = {
        {"PUT", "upload", 413},
        {"PUT", "/support-logs/0123", 404},
        {"POST", "/Client/UpdateUserData", 401},
    };
    // Called afresh for each of the two clients below, so that an upload gets an address of its
    // own each time and neither client depends on what the other did with one.
    const auto pathOf = [&](const std::string& given) {
        return given == "upload" ? UploadUrl().substr(server.Url().size()) : given;
    };
    httplib::Client client(server.Url());
    for (const auto& [method, given, status] : cases) {
        // The library's client sends the whole body before it reads; the game's reads while it sends.
        const std::string path = pathOf(given);
        // If the server closed with part of the body unread, the connection could be reset and the
        // answer lost before this client reads it. Getting the status at all shows that the rest
        // of the body was taken in.
        const auto answer = std::string_view(method) == "PUT" ? client.Put(path, body, "text/plain")
                                                              : client.Post(path, body, "application/json");
        EXPECT_EQ(answer ? answer->status : 0, status) << method << " " << path << ": " << answer.error();

        // The same request through the game's client, to a path made anew; for the upload that
        // means a second, unused address.
        const HttpResponse game =
            Await(Http::Send({.method = method, .url = server.Url() + pathOf(given), .body = body}));
        EXPECT_EQ(game.status, status) << method << " " << given << ": " << game.error;
    }

    // Over TLS the rest is read through the encryption.
    WriteSelfSignedCertificate(serverFolder.Path());
    const Backend secure({.contentDir = serverFolder.Path(),
                          .certificate = serverFolder.Path() / "cert.pem",
                          .privateKey = serverFolder.Path() / "key.pem"});
    httplib::Client tls(secure.Url());
    tls.enable_server_certificate_verification(false);
    const auto refused = tls.Put("/support-logs/0123", body, "text/plain");
    EXPECT_EQ(refused ? refused->status : 0, 404) << refused.error();
}

TEST_F(BackendTest, SpeaksHttpsThatTheGameTrustsOnlyWhenTheMachineNamesTheAuthority) {
    WriteSelfSignedCertificate(serverFolder.Path());
    const Backend secure({.contentDir = serverFolder.Path(),
                          .certificate = serverFolder.Path() / "cert.pem",
                          .privateKey = serverFolder.Path() / "key.pem"});
    ASSERT_TRUE(secure.Url().starts_with("https://"));
    // Does not ask for an account to be made, so a server that is reached says AccountNotFound.
    // That tells a refused login apart from a connection that never came about.
    const auto login = [&] {
        return Await(Http::PostJson(secure.Url() + "/Client/LoginWithCustomID", R"({"CustomId":"snoutly-a"})", 3));
    };
    // The certificate is signed by itself and no authority on the machine vouches for it, so the
    // handshake fails and there is no status.
    EXPECT_TRUE(login().IsConnectionError());

    // OpenSSL takes its default authorities from the file that this variable names. It is set only
    // around the requests that need it and removed before the checks, so that later tests in this
    // process do not inherit it.
    setenv("SSL_CERT_FILE", (serverFolder.Path() / "cert.pem").c_str(), 1);
    const HttpResponse trusted = login();
    const HttpResponse grant = Await(Http::Send({.method = "POST",
                                                 .url = secure.Url() + "/get-upload-url",
                                                 .headers = {{"X-Authorization", TicketOf(secure)}},
                                                 .body = R"({"fileName":"x","userId":"u"})"}));
    unsetenv("SSL_CERT_FILE");
    // The address begins with https like the server's own, so a log is sent as encrypted as the
    // request for its address was.
    EXPECT_TRUE(ParseJson(grant.body)["uploadUrl"].get<std::string>().starts_with(secure.Url() + "/support-logs/"));
    EXPECT_EQ(trusted.status, 400) << trusted.error; // an account that was not to be made
    EXPECT_EQ(ParseJson(trusted.body)["error"], "AccountNotFound");
}

/// A client that has connected and sends a byte of its headers now and then.
class Trickle {
public:
    /// From `from`, an address of the loopback network.
    explicit Trickle(int port, uint32_t from = INADDR_LOOPBACK) : _socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in source{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}};
        source.sin_addr.s_addr = htonl(from);
        EXPECT_EQ(bind(_socket, reinterpret_cast<sockaddr*>(&source), sizeof source), 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {}};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~Trickle() { close(_socket); }
    // Without MSG_NOSIGNAL, a send to a connection that the server has closed could raise SIGPIPE
    // and end the whole test process.
    void SendAByte() const { send(_socket, "P", 1, MSG_NOSIGNAL); }
    /// The server has closed its end.
    bool IsClosed() const {
        char byte = 0;
        // Zero bytes mean an orderly close, and ECONNRESET one by reset. A connection that is open
        // but silent fails with EAGAIN instead, and MSG_DONTWAIT keeps the call from waiting for
        // it.
        return recv(_socket, &byte, 1, MSG_DONTWAIT) == 0 || errno == ECONNRESET;
    }

    // The result is not looked at: whether the server took the bytes shows in what Read or
    // ClosesWithin finds afterwards.
    void Send(std::string_view text) const { send(_socket, text.data(), text.size(), MSG_NOSIGNAL); }

    struct Answer {
        /// The status line and the headers; empty when the server closed, or said nothing for two seconds.
        std::string head;
        std::string body;
    };
    /// The next answer on the connection.
    Answer Read() {
        size_t end = 0;
        // Searches what is already here before it reads more, so an answer that arrived together
        // with the one before is found without touching the socket.
        while ((end = _unread.find("\r\n\r\n")) == std::string::npos)
            if (!ReadMore()) return {};
        Answer answer{.head = _unread.substr(0, end + 4)};
        _unread.erase(0, end + 4);
        // Names of headers may come in any case, so the length is looked for in a lower-case copy
        // while the answer keeps its own spelling.
        const std::string head = Strings::ToLower(answer.head);
        const size_t length = head.find("content-length: ");
        // The name with its colon and space is 16 characters long, so for "content-length: 42" the
        // number starts 16 after the match, and stoul stops at the line's end. An answer without
        // the header, such as a 204 or a 100, counts as having no body.
        const size_t size = length == std::string::npos ? 0 : std::stoul(head.substr(length + 16));
        // A body that breaks off gives an empty answer, head included, so a caller never takes
        // half an answer for a whole one.
        while (_unread.size() < size)
            if (!ReadMore()) return {};
        answer.body = _unread.substr(0, size);
        // Takes off just this body; what follows it belongs to the next answer.
        _unread.erase(0, size);
        return answer;
    }
    /// Whether the server closes its end within `patience`, with nothing more to say.
    bool ClosesWithin(std::chrono::milliseconds patience) const {
        pollfd watched{.fd = _socket, .events = POLLIN, .revents = 0};
        // Poll also wakes at the end of the stream, so the recv below has to tell a close from
        // further data. A patience of zero looks once without waiting.
        if (poll(&watched, 1, static_cast<int>(patience.count())) <= 0) return false;
        char byte = 0;
        return recv(_socket, &byte, 1, MSG_DONTWAIT) == 0 || errno == ECONNRESET;
    }

private:
    // Adds whatever has arrived, up to 4096 bytes, to _unread. The two seconds hold for each call
    // and not for an answer as a whole; false stands for silence, a close or an error alike.
    bool ReadMore() {
        pollfd watched{.fd = _socket, .events = POLLIN, .revents = 0};
        char chunk[4096];
        if (poll(&watched, 1, 2000) <= 0) return false;
        const ssize_t got = recv(_socket, chunk, sizeof chunk, 0);
        if (got <= 0) return false;
        _unread.append(chunk, static_cast<size_t>(got));
        return true;
    }

    int _socket;
    // Bytes received but not yet given out by Read. One recv may bring the end of one answer and
    // the start of the next, so they have to outlast the call.
    std::string _unread;
};

// Each header passed in must bring its own line end, as in "Connection: close\r\n", because the
// blank line that ends the head follows directly.
std::string GetRequest(std::string_view path, std::string_view headers = "", std::string_view version = "HTTP/1.1") {
    return fmt::format("GET {} {}\r\nHost: snoutly\r\n{}\r\n", path, version, headers);
}

// Asks for the account to be made, so any name will do, and takes the length from the very text it
// sends, so that requests can be joined in one stream without running into each other.
std::string LoginRequest(const std::string& name) {
    const std::string body = DumpJson({{"CustomId", name}, {"CreateAccount", true}});
    return fmt::format("POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: snoutly\r\nContent-Type: application/json\r\n"
                       "Content-Length: {}\r\n\r\n{}",
                       body.size(), body);
}

TEST_F(BackendTest, SlowClientsHoldNeitherEveryThreadNorTheirThreadForLong) {
    // With 32 slow clients and 40 threads, eight would be left even if each slow client held one.
    // The short grace lets the test see the slow ones closed within seconds.
    const Backend limited({.contentDir = serverFolder.Path(),
                           .connections = {.graceSeconds = 0.6,
                                           .bytesPerSecond = 1000,
                                           .threads = 40,
                                           .sharesOfThreads = 1}}); // one address may take every thread
    std::vector<std::unique_ptr<Trickle>> slow;
    for (int i = 0; i < 32; ++i)
        slow.push_back(std::make_unique<Trickle>(limited.Port()));
    // One more byte from each client, then a pause. The clients are never silent, so what ends
    // them is the slowness of their requests.
    const auto trickle = [&] {
        for (const auto& client : slow)
            client->SendAByte();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    trickle();

    httplib::Client client(limited.Url());
    const auto start = std::chrono::steady_clock::now();
    const auto login =
        client.Post("/Client/LoginWithCustomID", R"({"CustomId": "ann", "CreateAccount": true})", "application/json");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    // Fifteen rounds of at least 100 ms make 1.5 s or more, well past the grace of 0.6 s, and not
    // one of the clients has finished its request.
    for (int i = 0; i < 15; ++i)
        trickle();
    for (const auto& client : slow)
        EXPECT_TRUE(client->IsClosed());
}

TEST_F(BackendTest, AThousandSlowClientsFromOneAddressOrTenKeepNoLoginFromAnotherWaiting) {
    for (const uint32_t addresses : {1u, 10u}) {
        std::vector<std::unique_ptr<Trickle>> slow;
        for (uint32_t i = 0; i < 1000; ++i)
            slow.push_back(std::make_unique<Trickle>(server.Port(), INADDR_LOOPBACK + 1 + i % addresses));
        std::chrono::steady_clock::duration worst{};
        for (int round = 0; round < 10; ++round) {
            for (const auto& client : slow)
                client->SendAByte();
            // A new client each round, so each login has to get a new connection accepted among
            // the thousand.
            httplib::Client client(server.Url());
            const auto start = std::chrono::steady_clock::now();
            const auto login = client.Post(
                "/Client/LoginWithCustomID",
                DumpJson({{"CustomId", fmt::format("honest{}-{}", addresses, round)}, {"CreateAccount", true}}),
                "application/json");
            // Measured before the answer is checked, and kept as the worst of the ten rounds,
            // since a good average could hide one login that waited.
            worst = std::max(worst, std::chrono::steady_clock::now() - start);
            ASSERT_TRUE(login);
            EXPECT_EQ(login->status, 200);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_LT(worst, std::chrono::seconds(1)) << addresses << " addresses";
        // Goes into the report of the run, where the figure can be compared even when the test
        // passes.
        RecordProperty(fmt::format("worst_login_ms_from_{}_addresses", addresses),
                       static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(worst).count()));
    }
}

TEST_F(BackendTest, ClientsThatTrickleTheirRequestsHoldNoThreadEvenFromTheAddressOfAnHonestOne) {
    const Backend few({.contentDir = serverFolder.Path(), .connections = {.threads = 2, .sharesOfThreads = 1}});
    std::vector<std::unique_ptr<Trickle>> slow;
    for (int i = 0; i < 200; ++i)
        slow.push_back(std::make_unique<Trickle>(few.Port()));
    for (const auto& client : slow)
        client->SendAByte();
    // Gives the server time to take in the connections and their first bytes before the clock
    // starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    httplib::Client client(few.Url());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
        const auto login =
            client.Post("/Client/LoginWithCustomID",
                        DumpJson({{"CustomId", fmt::format("ann{}", i)}, {"CreateAccount", true}}), "application/json");
        ASSERT_TRUE(login) << login.error();
        EXPECT_EQ(login->status, 200);
    }
    // The bound covers the three logins together, not each by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // The slow clients must still be connected; otherwise the logins might have been quick merely
    // because the others had been dropped.
    for (const auto& client : slow)
        EXPECT_FALSE(client->IsClosed()) << "within its time";
}

/// A client over TLS that sends the head of a request, and then only listens.
class TlsHead {
public:
    // The context is left at OpenSSL's defaults, under which a client does not insist on a valid
    // certificate, so the self-signed one of the tests will do. The TCP connection has to stand
    // before the handshake starts on it.
    TlsHead(int port, std::string_view head)
        : _socket(socket(AF_INET, SOCK_STREAM, 0)), _context(SSL_CTX_new(TLS_client_method())) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {}};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        _ssl = SSL_new(_context);
        SSL_set_fd(_ssl, _socket);
        EXPECT_EQ(SSL_connect(_ssl), 1);
        EXPECT_EQ(SSL_write(_ssl, head.data(), static_cast<int>(head.size())), static_cast<int>(head.size()));
    }
    // SSL_set_fd leaves the ownership of the socket here, so freeing the session does not close
    // it. It is closed last, once nothing uses it any more.
    ~TlsHead() {
        SSL_free(_ssl);
        SSL_CTX_free(_context);
        close(_socket);
    }
    /// What the server says first, within two seconds.
    std::string Heard() const {
        const timeval patience{.tv_sec = 2, .tv_usec = 0};
        // SSL_read blocks on the socket, so the limit is set there: after two seconds the read
        // fails and the text is empty, instead of the test hanging.
        setsockopt(_socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        char chunk[256];
        const int got = SSL_read(_ssl, chunk, sizeof chunk);
        return got > 0 ? std::string(chunk, static_cast<size_t>(got)) : "";
    }

private:
    int _socket;
    SSL_CTX* _context;
    SSL* _ssl = nullptr;
};

TEST_F(BackendTest, RequestsThatTheFrontCannotFinishReadingAreRefusedOrContinuedWithoutHoldingAThread) {
    // One thread may answer: any request that held it waiting for bytes that never come would keep the next waiting.
    const Backend few({.contentDir = serverFolder.Path(), .connections = {.threads = 1, .sharesOfThreads = 1}});
    // Longer than the server lets a head become, and never followed by the blank line that would
    // end it.
    const std::string endless(70 * 1024, 'a');
    // Each request leaves the server with something it cannot wait for, and is paired with the
    // start of the answer expected. The length 18446744073709551616 is 2^64, one more than 64 bits
    // can hold; cut to 64 bits it would read as 0 and pass for an empty body.
    const struct {
        const char* what;
        std::string request;
        const char* answer;
    } cases[] = {
        {"a head without an end", "GET /generate_204 HTTP/1.1\r\nX-Padding: " + endless, "HTTP/1.1 431"},
        {"a body beyond any request", "POST /Client/LoginWithCustomID HTTP/1.1\r\nContent-Length: 999999999\r\n\r\n{",
         "HTTP/1.1 413"},
        {"a length below nothing", "POST /Client/LoginWithCustomID HTTP/1.1\r\nContent-Length: -1\r\n\r\n{",
         "HTTP/1.1 400"},
        {"a length past 2^64",
         "POST /Client/LoginWithCustomID HTTP/1.1\r\nContent-Length: 18446744073709551616\r\n\r\n{", "HTTP/1.1 400"},
        {"a body that waits to be asked for",
         "POST /Client/LoginWithCustomID HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n",
         "HTTP/1.1 100 Continue"},
    };
    for (const auto& [what, request, answer] : cases) {
        std::vector<std::unique_ptr<Trickle>> stuck;
        // Three stuck clients against one thread, so that even a single one that held it would
        // show in the time of the honest request.
        for (int i = 0; i < 3; ++i) {
            stuck.push_back(std::make_unique<Trickle>(few.Port()));
            stuck.back()->Send(request);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        httplib::Client client(few.Url());
        client.set_read_timeout(3);
        const auto start = std::chrono::steady_clock::now();
        const auto honest = client.Get("/generate_204");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << what;
        EXPECT_EQ(honest ? honest->status : 0, 204) << what;
        // Read after the honest request was answered, so the stuck clients were still connected
        // while it was served.
        for (const auto& client : stuck)
            EXPECT_TRUE(client->Read().head.starts_with(answer)) << what;
    }

    // The body that was asked for is then read and answered as any other, and the connection serves on.
    Trickle patient(few.Port());
    const std::string login = DumpJson({{"CustomId", "patient"}, {"CreateAccount", true}});
    patient.Send(fmt::format("POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: snoutly\r\nExpect: 100-continue\r\n"
                             "Content-Length: {}\r\n\r\n",
                             login.size()));
    // The interim answer has no body, so Read ends at its blank line and leaves the real answer
    // for the next call. The body is sent after it, as the client of such a request should.
    EXPECT_TRUE(patient.Read().head.starts_with("HTTP/1.1 100 Continue"));
    patient.Send(login);
    const Trickle::Answer logged = patient.Read();
    EXPECT_TRUE(logged.head.starts_with("HTTP/1.1 200")) << logged.head << logged.body;
    EXPECT_TRUE(ParseJson(logged.body)["data"].contains("SessionTicket")) << logged.body;
    patient.Send("GET /generate_204 HTTP/1.1\r\nHost: snoutly\r\n\r\n");
    EXPECT_TRUE(patient.Read().head.starts_with("HTTP/1.1 204")) << "the connection is kept";

    // Over TLS the front sends it through the encryption.
    WriteSelfSignedCertificate(serverFolder.Path());
    const Backend secure({.contentDir = serverFolder.Path(),
                          .connections = {.threads = 1, .sharesOfThreads = 1},
                          .certificate = serverFolder.Path() / "cert.pem",
                          .privateKey = serverFolder.Path() / "key.pem"});
    // The handshakes are finished inside the constructors, so by the time the honest client comes,
    // three encrypted requests are waiting for the single thread.
    std::vector<std::unique_ptr<TlsHead>> waiting;
    for (int i = 0; i < 3; ++i)
        waiting.push_back(std::make_unique<TlsHead>(
            secure.Port(),
            "POST /Client/LoginWithCustomID HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n"));
    for (const auto& client : waiting)
        EXPECT_TRUE(client->Heard().starts_with("HTTP/1.1 100 Continue"));
    httplib::Client tls(secure.Url());
    tls.enable_server_certificate_verification(false);
    tls.set_read_timeout(3);
    const auto start = std::chrono::steady_clock::now();
    const auto honest = tls.Get("/generate_204");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(honest ? honest->status : 0, 204) << honest.error();
}

TEST_F(BackendTest, RequestsNotYetAnsweredHoldNoMoreMemoryThanTheServerAllowsAndOneAddressOnlyItsShare) {
    // Two mebibytes for every request being read or waiting, one of them for each address.
    const Backend small(
        {.contentDir = serverFolder.Path(), .connections = {.sharesOfThreads = 2, .heldBytes = 2 << 20}});
    const auto login = [](const std::string& name) {
        // A request of 600 KiB, whose last byte is sent by the caller.
        std::string body = DumpJson({{"CustomId", name}, {"CreateAccount", true}});
        // Padded with spaces after the JSON, which a parser skips, so the request is large and
        // still a valid login.
        body.resize(600 * 1024, ' ');
        return fmt::format("POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: snoutly\r\nContent-Length: {}\r\n\r\n{}",
                           body.size(), body);
    };
    std::vector<std::unique_ptr<Trickle>> mine;
    for (const char* name : {"first", "second", "third"}) {
        mine.push_back(std::make_unique<Trickle>(small.Port()));
        const std::string request = login(name);
        // Without its last byte the request cannot be answered, so its bytes stay counted against
        // the address for as long as the test needs.
        mine.back()->Send(std::string_view(request).substr(0, request.size() - 1));
    }
    // The first client is left out: its request fitted the share and is still waiting for its end.
    // The two after it went beyond the share and were refused.
    for (size_t i = 1; i < mine.size(); ++i)
        EXPECT_TRUE(mine[i]->Read().head.starts_with("HTTP/1.1 503")) << "beyond the address's share";

    // Another address has a share of its own.
    Trickle other(small.Port(), INADDR_LOOPBACK + 1);
    other.Send(login("other"));
    EXPECT_TRUE(other.Read().head.starts_with("HTTP/1.1 200"));

    // The first request ends, and is answered as any other; its bytes are then free again.
    mine[0]->Send(" ");
    EXPECT_TRUE(mine[0]->Read().head.starts_with("HTTP/1.1 200"));
    Trickle again(small.Port());
    // The same size from the same address as the requests refused before: it fits now, because the
    // answered request no longer counts.
    again.Send(login("again"));
    EXPECT_TRUE(again.Read().head.starts_with("HTTP/1.1 200"));
}

/// Clients of as many addresses ask at once for answers that each hold their thread for `hold`; how long until all of
/// them were answered.
std::chrono::steady_clock::duration AnswerHeldAtOnce(Backend& backend, uint32_t clients,
                                                     std::chrono::milliseconds hold) {
    // The fault has to be in place before the first request, or that one would be answered without
    // holding its thread.
    backend.SetFault({.kind = Fault::Kind::Slow, .pathPrefix = "/generate_204", .delay = hold});
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<Trickle>> asking;
    for (uint32_t i = 0; i < clients; ++i) {
        asking.push_back(std::make_unique<Trickle>(backend.Port(), INADDR_LOOPBACK + 1 + i));
        asking.back()->Send("GET /generate_204 HTTP/1.1\r\nHost: snoutly\r\n\r\n");
    }
    for (const auto& client : asking)
        EXPECT_TRUE(client->Read().head.starts_with("HTTP/1.1 204")) << "a request that waited for a thread is lost";
    // Lifted again, so that the backend answers at its usual speed for whoever uses it next.
    backend.SetFault({});
    return std::chrono::steady_clock::now() - start;
}

TEST_F(BackendTest, RequestsBeyondTheThreadsThatMayAnswerWaitWithoutOneAndAreEachAnsweredInTurn) {
    // Two threads may answer, one for each address: of five, two are answered at a time, and the others wait for them.
    Backend few({.contentDir = serverFolder.Path(), .connections = {.threads = 2, .sharesOfThreads = 2}});
    constexpr auto Hold = std::chrono::milliseconds(400);
    // Two at a time, five requests need three turns: 2, 2 and 1. Three holds of 400 ms make 1200
    // ms the least time possible.
    EXPECT_GE(AnswerHeldAtOnce(few, 5, Hold), 3 * Hold) << "more than two threads answered at once";
}

TEST_F(BackendTest, ABurstOfAnswersThatEachHoldTheirThreadIsAnsweredSideBySideAsThreadsStartOneAtATime) {
    // The front, which has one thread at first and starts one more at a time, has started one for each of forty well
    // before their answers would have taken turns.
    Backend many({.contentDir = serverFolder.Path(), .connections = {.threads = 64, .sharesOfThreads = 1}});
    constexpr auto Hold = std::chrono::milliseconds(300);
    // Side by side the forty answers take little more than one hold of 300 ms. The bound of 1200
    // ms leaves about 900 ms for the threads to start.
    EXPECT_LT(AnswerHeldAtOnce(many, 40, Hold), 4 * Hold) << "the answers took turns for too few threads";
}

TEST_F(BackendTest, GrowsTheTableOfDescriptorsBeforeAnyConnectionComes) {
    // The fixture's server is running: the table covers every descriptor that the process may open, up to the bound.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    std::ifstream status("/proc/self/status");
    std::string line;
    size_t slots = 0;
    while (std::getline(status, line))
        if (line.starts_with("FDSize:")) slots = std::stoul(line.substr(7));
    // A process that may open fewer descriptors than the bound is held to its own limit.
    EXPECT_GE(slots, std::min<rlim_t>(limit.rlim_cur, MostReservedDescriptors));
}

TEST_F(BackendTest, AnswersSeveralRequestsOnOneConnectionEvenSentTogetherAndClosesItAfterItsLast) {
    // Four requests are the most for one connection, and the test sends exactly four: three at
    // once and one by itself.
    const Backend few({.contentDir = serverFolder.Path(), .connections = {.requestsPerConnection = 4}});
    Trickle client(few.Port());
    // Sent in one piece, so the second and third request are likely to be there while the first is
    // still being answered. They must neither be lost nor overtake one another.
    client.Send(LoginRequest("ann") + GetRequest("/generate_204") + LoginRequest("bob"));
    const Trickle::Answer ann = client.Read();
    EXPECT_THAT(ann.head, testing::StartsWith("HTTP/1.1 200"));
    // The first answer announces the limit, and the fourth says that the connection closes.
    EXPECT_THAT(ann.head, testing::HasSubstr("Keep-Alive: timeout=5, max=4"));
    EXPECT_THAT(client.Read().head, testing::StartsWith("HTTP/1.1 204"));
    const Trickle::Answer bob = client.Read();
    ASSERT_THAT(bob.head, testing::StartsWith("HTTP/1.1 200"));
    // Two different tickets show that the first and the third answer belong to two logins, not to
    // one that was repeated.
    EXPECT_NE(ParseJson(ann.body)["data"]["SessionTicket"], ParseJson(bob.body)["data"]["SessionTicket"]);

    client.Send(GetRequest("/generate_204"));
    const Trickle::Answer last = client.Read();
    EXPECT_THAT(last.head, testing::StartsWith("HTTP/1.1 204"));
    EXPECT_THAT(last.head, testing::HasSubstr("Connection: close"));
    EXPECT_TRUE(client.ClosesWithin(std::chrono::seconds(10)));
}

TEST_F(BackendTest, KeepsAConnectionOnlyWhereTheClientAsksNoCloseAndTheRequestsEndIsCertain) {
    // The last three leave the end of the request in doubt for whoever reads the connection: a
    // body in chunks, two lengths that disagree, and no request at all. Bytes that follow could be
    // mistaken for part of another request, so the connection has to end there.
    const struct {
        const char* name;
        std::string request;
        bool kept;
    } cases[] = {
        {"a plain request", GetRequest("/generate_204"), true},
        {"one with a body", LoginRequest("ann"), true},
        {"one that asks to close", GetRequest("/generate_204", "Connection: close\r\n"), false},
        {"a client of the first version", GetRequest("/generate_204", "", "HTTP/1.0"), false},
        {"chunks", "POST /Client/LoginWithCustomID HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
         false},
        {"two lengths", "POST /Client/LoginWithCustomID HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 9\r\n\r\n{}",
         false},
        {"no request line", "HELLO\r\n\r\n", false},
    };
    for (const auto& given : cases) {
        Trickle client(server.Port());
        client.Send(given.request);
        // Even a connection that will not be kept gets an answer before it is closed.
        EXPECT_FALSE(client.Read().head.empty()) << given.name;
        if (!given.kept) {
            EXPECT_TRUE(client.ClosesWithin(std::chrono::seconds(10))) << given.name;
            continue;
        }
        // A second request is the proof that the connection was kept: an open socket alone would
        // not show that the server still reads from it.
        client.Send(GetRequest("/generate_204"));
        EXPECT_THAT(client.Read().head, testing::StartsWith("HTTP/1.1 204")) << given.name;
    }
}

TEST_F(BackendTest, ClosesAKeptConnectionThatStaysIdleButGivesANextRequestThatHasBegunItsWholeTime) {
    // The two times are far apart, so that it can be told which of them ended a connection: 0.3 s
    // between requests, and 5 s for a request that has begun.
    const Backend brief({.contentDir = serverFolder.Path(), .connections = {.graceSeconds = 5, .idleSeconds = 0.3}});
    Trickle idle(brief.Port());
    Trickle trickling(brief.Port());
    Trickle prompt(brief.Port());
    for (Trickle* client : {&idle, &trickling, &prompt}) {
        client->Send(GetRequest("/generate_204"));
        ASSERT_THAT(client->Read().head, testing::StartsWith("HTTP/1.1 204"));
    }
    const std::string next = GetRequest("/generate_204");
    // The loop lasts at least a second, beyond the idle time. The first byte of trickling goes out
    // at once, prompt sends all of its request about 100 ms in, and idle sends nothing.
    for (size_t i = 0; i < 10; ++i) {
        trickling.Send(next.substr(i, 1));
        if (i == 1) prompt.Send(next);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The answer came during the loop and has been waiting in the socket since, so reading it late
    // does no harm.
    EXPECT_THAT(prompt.Read().head, testing::StartsWith("HTTP/1.1 204")) << "within the idle time";
    // Closed for idling, however late a loaded machine closes it, well before the five seconds' grace.
    EXPECT_TRUE(idle.ClosesWithin(std::chrono::seconds(2)));
    // The first ten bytes went out one by one, so the rest starts at index 10. An answer shows
    // that the first byte put an end to the idle time and the slow ones after it did not cost the
    // connection.
    trickling.Send(next.substr(10));
    EXPECT_THAT(trickling.Read().head, testing::StartsWith("HTTP/1.1 204")) << "begun within the idle time";
}

TEST_F(BackendTest, KeptConnectionsHoldNoThreadWhetherIdleOrTricklingTheirNextRequest) {
    const Backend one({.contentDir = serverFolder.Path(), .connections = {.threads = 1, .sharesOfThreads = 1}});
    std::vector<std::unique_ptr<Trickle>> kept;
    for (int i = 0; i < 20; ++i) {
        kept.push_back(std::make_unique<Trickle>(one.Port()));
        kept.back()->Send(GetRequest("/generate_204"));
        ASSERT_THAT(kept.back()->Read().head, testing::StartsWith("HTTP/1.1 204"));
        // Ten of the twenty connections begin a next request and stop in the middle of its path;
        // the other ten stay idle. With one thread, either kind would block the login if it held
        // it.
        if (i % 2 == 0) kept.back()->Send("POST /Client/Login");
    }

    httplib::Client honest(one.Url());
    const auto start = std::chrono::steady_clock::now();
    const auto login =
        honest.Post("/Client/LoginWithCustomID", R"({"CustomId": "ann", "CreateAccount": true})", "application/json");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    for (const auto& client : kept)
        EXPECT_FALSE(client->IsClosed()) << "within its time";
}

/// Players of `homes` addresses who have all connected, and then each sent a login at once.
std::vector<std::unique_ptr<Trickle>> Burst(int port, uint32_t players, uint32_t homes) {
    std::vector<std::unique_ptr<Trickle>> burst;
    // All connections are made before the first login is sent, so the server has them all open
    // when the requests arrive.
    for (uint32_t i = 0; i < players; ++i)
        burst.push_back(std::make_unique<Trickle>(port, INADDR_LOOPBACK + 1 + i % homes));
    for (uint32_t i = 0; i < players; ++i)
        burst[i]->Send(LoginRequest(fmt::format("burst{}", i)));
    return burst;
}

TEST_F(BackendTest, AnswersEveryConnectionOfABurstEachWithItsOwnPlayer) {
    // Ten players from each of the fifty addresses, each with a name of its own.
    std::vector<std::unique_ptr<Trickle>> burst = Burst(server.Port(), 500, 50);
    std::set<std::string> players;
    for (const auto& client : burst) {
        const Trickle::Answer answer = client->Read();
        ASSERT_THAT(answer.head, testing::StartsWith("HTTP/1.1 200")) << "after " << players.size() << " answers";
        // A set keeps equal ids once, so 500 ids at the end mean that no two connections were
        // given the same player.
        players.insert(ParseJson(answer.body)["data"]["PlayFabId"].get<std::string>());
    }
    EXPECT_EQ(players.size(), burst.size());
}

TEST_F(BackendTest, StopsInTheMiddleOfABurstWithoutWaitingForItAndLeavesNoConnectionHanging) {
    // Held in an optional, so that the test can destroy the server at a chosen moment and time how
    // long that takes.
    std::optional<Backend> stopping(std::in_place, BackendOptions{.contentDir = serverFolder.Path()});
    std::vector<std::unique_ptr<Trickle>> burst = Burst(stopping->Port(), 300, 30);
    const auto start = std::chrono::steady_clock::now();
    stopping.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // Each connection has had its answer, or has been closed without one, as has every one still waiting to be taken.
    int answered = 0;
    for (const auto& client : burst) {
        const Trickle::Answer answer = client->Read();
        // An empty head is allowed, since the stop may come before an answer. What was answered
        // must be a complete success and not an error caused by stopping.
        if (!answer.head.empty()) {
            EXPECT_THAT(answer.head, testing::StartsWith("HTTP/1.1 200"));
            ++answered;
        }
        // No patience is needed: the server is gone by now, so the end of each connection must
        // already have arrived.
        EXPECT_TRUE(client->ClosesWithin(std::chrono::milliseconds(0))) << "after " << answered << " answers";
    }
    RecordProperty("answered_before_the_stop", answered);
}

TEST_F(BackendTest, APlayerWhoAsksForUploadAddressesOverAndOverEndsOnlyItsOwn) {
    // Asked for before bob starts, so it is the oldest address open and the first to go if the
    // oldest of all players were ended.
    const std::string ann = UploadUrl();
    httplib::Client bob(server.Url());
    const httplib::Headers headers{{"X-Authorization", TicketOf(server, "bob")}};
    std::vector<std::string> bobs;
    // Bob asks as often as the server keeps addresses open in all, which would push out ann's if
    // the room were shared without regard to the player.
    for (size_t asked = 0; asked < SupportLogApi::MaxOpenGrants; ++asked) {
        runtime.Clock().Advance(0.5); // as fast as a player may call, for less than an address is good
        const auto answer =
            bob.Post("/get-upload-url", headers, R"({"fileName":"x","userId":"bob"})", "application/json");
        ASSERT_TRUE(answer && answer->status == 200) << "ask " << asked;
        bobs.push_back(ParseJson(answer->body)["uploadUrl"]);
    }
    EXPECT_EQ(Put(ann, "ann's log"), 200) << "another player's address was ended";
    EXPECT_EQ(Put(bobs.front(), "bob's first"), 404);
    // Counts back from the newest, bobs[size - 1], over as many as one player may have open: those
    // still work, while his first was ended by his later ones.
    for (size_t last = 1; last <= SupportLogApi::MaxOpenGrantsPerPlayer; ++last)
        EXPECT_EQ(Put(bobs[bobs.size() - last], "bob's"), 200);
}

TEST_F(BackendTest, HandsOutUploadAddressesOfItsOwnWhateverTheRequestSays) {
    httplib::Client client(server.Url());
    // The headers name another host and another scheme. The address must still begin with the
    // server's own, or a client would send its log to wherever the header pointed.
    const auto answer =
        client.Post("/get-upload-url",
                    {{"Host", "evil.example"}, {"X-Forwarded-Proto", "https"}, {"X-Authorization", TicketOf(server)}},
                    R"({"fileName":"x","userId":"u"})", "application/json");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(ParseJson(answer->body)["uploadUrl"].get<std::string>().starts_with(server.Url() + "/support-logs/"));

    const Backend behindAName({.contentDir = serverFolder.Path(), .publicUrl = "https://logs.example:7350/"});
    // The slash at the end of the given address is dropped, so that a path can be added without
    // doubling it.
    EXPECT_EQ(behindAName.PublicUrl(), "https://logs.example:7350");
}

// The relay carries every race on one thread: the rounds that it tells the store of are kept beside it, so that a
// store slow to take a write holds up no race.
TEST_F(BackendTest, TheRelayCarriesItsRacesOnWhileTheStoreIsSlowToKeepTheirRounds) {
    // Declared before the client that refers to it, so that it is destroyed after the client.
    struct Heard : RealtimeListener {
        bool connected = false, created = false;
        int changes = 0;
        void OnConnectedToMaster(const std::string&) override { connected = true; }
        void OnJoinedRoom(bool) override { created = true; }
        void OnRoomPropertiesChanged(const RealtimeProperties&) override { ++changes; }
    } heard;
    RealtimeClient host{heard};
    const auto until = [&](const std::function<bool()>& done) {
        // Lets the client work every millisecond until the condition holds or ten seconds are
        // over. The condition is asked once more at the end, so the result is right on both ways
        // out of the loop.
        for (const auto deadline = std::chrono::steady_clock::now() + 10s;
             !done() && std::chrono::steady_clock::now() < deadline;) {
            host.Service();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    };
    namespace Settings = Vostrelin::MultiplayerSettings;
    ASSERT_TRUE(host.Connect(
        "127.0.0.1", server.RelayPort(),
        {.appId = Settings::ProdPhotonAppId, .appVersion = Settings::PhotonAppVersion, .region = "eu", .userId = "h"}));
    ASSERT_TRUE(until([&] { return heard.connected; }));
    ASSERT_TRUE(host.CreateRoom({.roomId = "roomwhilelocked"}));
    ASSERT_TRUE(until([&] { return heard.created; }));

    // Another writer holds the file, for less than the server waits for it.
    SqliteDatabase other(serverFolder.Path() / "players.db");
    // Takes SQLite's write lock at once instead of at the first write, so the store is blocked
    // before the round begins.
    other.Run("BEGIN IMMEDIATE");
    const auto locked = std::chrono::steady_clock::now();
    host.SetRoomProperties({{"ph", std::int32_t{1}}}); // the round begins
    // The change comes back to the host while the lock is still held, so the relay passed it on
    // without the store having written it.
    ASSERT_TRUE(until([&] { return heard.changes == 1; }));
    EXPECT_LT(std::chrono::steady_clock::now() - locked, 1s) << "the relay waited for the store";
    // Holds the lock longer than the second allowed above, so a relay that waited for the store
    // could not have met that bound.
    std::this_thread::sleep_until(locked + 1200ms);
    other.Run("ROLLBACK");

    const auto kept = [&] {
        // Reads through the second connection, so it sees the round only after the server has
        // committed it.
        return !other.Run("SELECT 1 FROM race_rounds WHERE race_key = 'roomwhilelocked:1'").empty();
    };
    // The write happens beside the relay and may be tried again after the lock is gone, so the
    // test looks repeatedly for up to ten seconds.
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         !kept() && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(kept()) << "the round, once the store took writes again";
}

// Servers that are given the same relays hand every game of a region the same one, so a room's code found through one
// server leads to the relay that holds the room through any other.
TEST_F(BackendTest, EveryServerHandsARegionTheRelayNamedForItAndKeepsTheOthersOnItsOwn) {
    // The relay of the fixture's server stands for the shared one of eu, so neither of the two
    // backends below can pass by handing out its own.
    const std::map<std::string, std::string> relays = {{"eu", fmt::format("127.0.0.1:{}", server.RelayPort())},
                                                       {"asia", "[::1]:9100"}};
    const Backend first({.relayRegions = {"eu", "us"}, .regionRelays = relays});
    const Backend second({.relayRegions = {"eu", "us"}, .regionRelays = relays});
    for (const Backend* node : {&first, &second}) {
        const auto find = [&](const std::string& region) {
            const Vostrelin::RelayAddress found = Await(Vostrelin::RelayDirectory::FindAsync(node->Url(), region, {}));
            return std::pair{found.host, found.port};
        };
        // Both backends list eu among their own regions as well; the relay named for the region
        // comes first.
        EXPECT_EQ(find("eu"), std::pair(std::string("127.0.0.1"), server.RelayPort()));
        // The brackets set the IPv6 address apart from the port and are not part of the host that
        // is handed out.
        EXPECT_EQ(find("asia"), std::pair(std::string("::1"), 9100));
        EXPECT_EQ(find("us"), std::pair(std::string("127.0.0.1"), node->RelayPort())) << "the relay beside the node";
    }
    // Two different ports, so the answers for us above really led to two relays, one beside each
    // server.
    EXPECT_NE(first.RelayPort(), second.RelayPort());

    // No port, a port of zero, one past the 65535 that 16 bits hold, no host, a port with a letter
    // in it, and a bracket left open. Each stops the server from starting at all.
    for (const char* address : {"relay.example.org", "relay:0", "relay:65536", ":7351", "relay:73x", "[::1:7351"})
        try {
            const Backend refused({.regionRelays = {{"eu", address}}});
            ADD_FAILURE() << address;
        } catch (const std::runtime_error& error) {
            // The message names both the address and the region, so that the wrong entry can be
            // found among several.
            EXPECT_THAT(error.what(), testing::HasSubstr(fmt::format("The relay '{}' of region 'eu'", address)));
        }
}

// The store's file takes one server: a second, in another process, would answer from what it remembers of what the
// first has since changed, such as a ticket that a later login replaced.
TEST_F(BackendTest, RefusesADataFolderThatAServerInAnotherProcessHoldsByNameUntilThatOneEnds) {
    const std::filesystem::path folder = serverFolder.Path() / "shared";
    // The pipe carries one byte from the child to the parent once the folder is held. Without that
    // signal the second server might start first and take the folder itself.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t other = fork();
    if (other == 0) {
        // The name must stay alive for as long as the child runs, because the lock goes with it;
        // hence the endless wait below. The child leaves this block neither by returning nor by an
        // ordinary exit, so it never runs the rest of the test.
        const auto held = DataFolderLock::Hold(folder, "server");
        if (write(ready[1], "!", 1) != 1) _exit(1);
        for (;;)
            pause();
    }
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1) << "the other server did not start";
    close(ready[0]);
    close(ready[1]);
    try {
        const Backend second({.contentDir = serverFolder.Path(), .dataDir = folder});
        ADD_FAILURE() << "a second server started on the folder";
    } catch (const std::runtime_error& refused) {
        EXPECT_THAT(refused.what(),
                    testing::HasSubstr("Another server is already running on the data folder " + folder.string()));
    }
    // The refusal came before the store was opened, so the second server has left no file of its
    // own in the folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "players.db"));

    // SIGKILL gives the child no chance to clean up, so the folder has to become free through the
    // end of the process alone.
    kill(other, SIGKILL);
    // Returns once the child has really ended; starting the next server before that could still
    // find the folder held.
    waitpid(other, nullptr, 0);
    const Backend next({.contentDir = serverFolder.Path(), .dataDir = folder});
    EXPECT_TRUE(std::filesystem::exists(folder / "players.db"));
}

TEST_F(BackendTest, RefusesAPortThatIsTaken) {
    // The fixture's server is listening on that port, so the constructor has to throw and not
    // leave a server that nobody can reach.
    EXPECT_THROW(Backend({.port = server.Port()}), std::runtime_error);
}

} // namespace
} // namespace Server
