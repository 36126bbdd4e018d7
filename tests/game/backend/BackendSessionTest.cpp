/*
 * Checks how raw answers of the server become results, how a session logs in on behalf of its
 * callers, and how the cloud save takes its first pull from a login. The envelope tests pass codes
 * and bodies straight to the parser and need no server. The session tests run against a test
 * server, where a fault set on a path prefix decides which request fails and a counter fed by the
 * login event tells how many logins a step cost. Session and counter carry over from step to step,
 * so the order of steps within a test matters.
 */
#include "game/backend/BackendConfig.h"
#include "game/backend/PlayFabEnvelope.h"
#include "game/backend/PlayFabRestHttp.h"
#include "game/backend/PlayFabSession.h"
#include "game/backend/cloud/PlayFabCloudSaveBackend.h"
#include "game/device/user/UserService.h"
#include "tests/support/ServerTest.h"

namespace Vostrelin {
namespace {

using Status = BackendCallStatus;

// A 200 alone is no success: the second row lacks the data object and fails, and the third carries
// error code 1342 and counts as throttled. The error code can also sharpen a plain 400, which
// becomes an authentication error with 1074 and a throttling with 1199.
TEST(BackendEnvelope, EveryAnswerBecomesAResultJudgedByItsCodeAndErrorCode) {
    struct Case {
        int httpCode;
        std::string body;
        std::optional<std::string> transportError;
        Status status;
        std::string error;
        int errorCode;
    };
    // 4294968370 is 4294967296 + 1074, so its low 32 bits are 1074. The parser has to clamp such a
    // code to the nearest int, or a plain failure would pass for a refused ticket. Where the
    // transport failed, its text is the error, even beside a body that parses.
    const std::vector<Case> cases = {
        {200, R"({"code": 200, "data": {}})", {}, Status::Ok, "", 0},
        {200, R"({"code": 200})", {}, Status::HttpError, "HTTP 200", 0},
        {200, R"({"code": 200, "errorCode": 1342})", {}, Status::Throttled, "HTTP 200", 1342},
        {400,
         R"({"code": 400, "error": "InvalidSessionTicket", "errorCode": 1074})",
         {},
         Status::AuthError,
         "InvalidSessionTicket",
         1074},
        {400, R"({"code": 400, "error": "NotAllowed", "errorCode": 1337})", {}, Status::AuthError, "NotAllowed", 1337},
        {401, R"({"error": "Unauthorized"})", {}, Status::AuthError, "Unauthorized", 0},
        {429, R"({"code": 429})", {}, Status::Throttled, "HTTP 429", 0},
        {400, R"({"code": 400, "errorCode": 1199})", {}, Status::Throttled, "HTTP 400", 1199},
        {500, R"({"code": 409, "error": "Conflict", "errorCode": 1001})", {}, Status::HttpError, "Conflict", 1001},
        // Past 32 bits by 2^32, these would be cut down to a sign-in code.
        {400, R"({"code": 400, "errorCode": 4294968370})", {}, Status::HttpError, "HTTP 400", INT32_MAX},
        {400, R"({"code": 400, "errorCode": -4294966222})", {}, Status::HttpError, "HTTP 400", INT32_MIN},
        {503, "<html>Bad gateway</html>", {}, Status::HttpError, "HTTP 503", 0},
        {204, "", {}, Status::HttpError, "HTTP 204", 0},
        {0, "", "connection error", Status::NetworkError, "connection error", 0},
        {0, "[1]", "timed out", Status::NetworkError, "timed out", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const BackendCallResult result = PlayFabEnvelope::Parse(c.httpCode, c.body, c.transportError);
        EXPECT_EQ(result.Status, c.status);
        EXPECT_EQ(result.Error, c.error);
        EXPECT_EQ(result.ErrorCode, c.errorCode);
        EXPECT_EQ(result.HttpCode, c.httpCode) << "the transport's status, never the envelope's code";
        // The one row that succeeds has an empty object as its data, while a failure carries null,
        // so a caller can tell an empty answer from no answer.
        EXPECT_EQ(result.Data, c.status == Status::Ok ? Json::object() : Json());
    }
}

TEST(BackendEnvelope, AFunctionsOwnErrorIsAScriptErrorAndAnEmptyOneIsNone) {
    // Only the data and the HTTP code are set; the other fields keep their defaults, as for a call
    // that went through.
    const auto unwrap = [](Json data) {
        return PlayFabEnvelope::UnwrapFunctionResult({.Data = data, .HttpCode = 200});
    };

    const BackendCallResult answered = unwrap({{"Error", Json::object()}, {"FunctionResult", {{"rank", 3}}}});
    EXPECT_EQ(answered.Status, Status::Ok);
    EXPECT_EQ(answered.Data, Json({{"rank", 3}}));
    // Without a FunctionResult the data is null, and the logs beside it are not passed on.
    EXPECT_EQ(unwrap({{"Logs", Json::array()}}).Data, Json());

    const BackendCallResult raised = unwrap({{"Error", {{"Error", "JavascriptException"}, {"Message", "no rank"}}}});
    EXPECT_EQ(raised.Status, Status::ScriptError);
    EXPECT_EQ(raised.Error, "JavascriptException: no rank");
    EXPECT_EQ(raised.HttpCode, 200);
    EXPECT_EQ(raised.Data, Json());
    // The text is built as name, colon and message; a missing name leaves its place empty instead
    // of failing the unwrap.
    EXPECT_EQ(unwrap({{"Error", {{"Message", "no rank"}}}}).Error, ": no rank");

    // A call that has already failed has no function result to look into, so its status, text and
    // codes must come out as they went in, or the caller would lose the cause.
    const BackendCallResult failure{
        .Status = Status::AuthError, .Error = "Expired", .ErrorCode = 1100, .HttpCode = 401};
    const BackendCallResult kept = PlayFabEnvelope::UnwrapFunctionResult(failure);
    EXPECT_EQ(std::tie(kept.Status, kept.Error, kept.ErrorCode, kept.HttpCode),
              std::tie(failure.Status, failure.Error, failure.ErrorCode, failure.HttpCode));
}

// Members are built in order of declaration and the later ones take the earlier: `http` needs
// `config`, and `session` needs all three before it. The constructor's body runs after them, so
// the user is initialised and the counter subscribed before a test sends its first call.
class BackendSessionTest : public ServerTest {
protected:
    BackendSessionTest() {
        Await(user.Initialize({}));
        session.LoggedIn.Subscribe(this, [this](const std::string&) { ++logins; });
    }

    UserService user;
    BackendConfig config{.titleId = "T1"};
    PlayFabRestHttp http{config};
    PlayFabSession session{http, user, config};
    int logins = 0;
};

TEST_F(BackendSessionTest, CallsMadeTogetherShareOneLoginAndARefusedLoginSendsNoCall) {
    // Only the login path is down. The title data call therefore ends without being sent and hands
    // back the login's own 429.
    server.SetFault({.kind = Server::Fault::Kind::Down, .pathPrefix = "/Client/LoginWithCustomID", .status = 429});
    const BackendCallResult refused = Await(session.GetTitleDataAsync({"dice"}, {}));
    EXPECT_EQ(refused.Status, Status::Throttled);
    EXPECT_EQ(refused.HttpCode, 429);
    EXPECT_FALSE(session.IsLoggedIn());
    EXPECT_EQ(logins, 0);

    server.SetFault({});
    // Both calls start before either is awaited, while the session is still logged out. Awaiting
    // the first before starting the second would not test the sharing.
    const Task<BackendCallResult> titleData = session.GetTitleDataAsync({"dice"}, {});
    const Task<BackendCallResult> userData = session.GetUserDataAsync({"Currency"}, std::nullopt, {});
    EXPECT_EQ(Await(titleData).Status, Status::Ok);
    EXPECT_EQ(Await(userData).Status, Status::Ok);
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(session.PlayFabId().empty());
    EXPECT_TRUE(session.TakeLoginUserData().is_null()) << "no keys were asked for with the login";

    const Task<BackendCallResult> warm = session.PrewarmLoginAsync();
    ASSERT_TRUE(warm.IsDone()) << "a session that is logged in sends nothing";
    EXPECT_EQ(warm.Result().HttpCode, 200);
    EXPECT_TRUE(warm.Result().IsOk() && warm.Result().Data.is_null());

    // The keys travel with the login request, so they are set before Reset makes the next login
    // necessary.
    session.SetLoginDataKeys({"Currency"});
    session.Reset();
    EXPECT_FALSE(session.IsLoggedIn());
    EXPECT_TRUE(Await(session.PrewarmLoginAsync()).IsOk());
    EXPECT_EQ(logins, 2);
    EXPECT_TRUE(session.TakeLoginUserData().contains("UserData"));
    EXPECT_TRUE(session.TakeLoginUserData().is_null()) << "a login's user data is handed out once";
}

// A refused credential starts the session over once: the call, a new login, the call again; a second refusal is the
// answer. A function call after a new login carries the entity token of that login.
TEST_F(BackendSessionTest, ARefusedCredentialLogsInAgainOnceAndNoMore) {
    // The fault covers the title data path alone; with the login down as well, the second login
    // could not succeed and be counted.
    server.SetFault({.kind = Server::Fault::Kind::Down, .pathPrefix = "/Client/GetTitleData", .status = 401});
    const BackendCallResult refused = Await(session.GetTitleDataAsync({"dice"}, {}));
    EXPECT_EQ(refused.Status, Status::AuthError);
    EXPECT_EQ(refused.HttpCode, 401);
    EXPECT_EQ(logins, 2) << "one login to start, one after the refusal, none after the second";
    EXPECT_TRUE(session.IsLoggedIn());

    server.SetFault({});
    EXPECT_EQ(Await(session.GetTitleDataAsync({"dice"}, {})).Status, Status::Ok);
    EXPECT_EQ(logins, 2) << "the ticket of the last login still serves";
    // Makes a third login necessary, so the function call cannot run on a token left from an
    // earlier one. The count of 3 also shows that the function call was not refused and tried
    // again.
    session.Reset();
    const BackendCallResult ranks = Await(session.ExecuteAsync(
        "ZuvurOdezoRida", {{"op", "level_ranks"}, {"levels", Json::array()}}, BackendTransport::Function, {}));
    EXPECT_EQ(ranks.Status, Status::Ok) << ranks.Error;
    EXPECT_EQ(ranks.Data.value("ok", false), true);
    EXPECT_EQ(logins, 3);
}

// The entries that a login brings answer the cloud save's first pull after it; any other pull, and one that asks only
// for what changed since a version, goes to the server.
TEST_F(BackendSessionTest, TheCloudSavesFirstPullAfterALoginIsTheLoginsOwnAnswer) {
    // Nothing in this test sets the login's keys: it is the backend that has the session ask for
    // the cloud records.
    PlayFabCloudSaveBackend backend(session);
    const CloudPushResult pushed = Await(backend.PushAsync({{"Currency", R"({"coins":5})"}}, {}));
    ASSERT_EQ(pushed.Status, Status::Ok);
    EXPECT_EQ(session.TakeLoginUserData()["UserData"], Json::object()) << "the push's login came before the write";
    // With the pull's own path down, a pull that ends Ok can only have been answered by the login.
    server.SetFault({.kind = Server::Fault::Kind::Down, .pathPrefix = "/Client/GetUserData"});

    session.Reset();
    const CloudPullResult fromLogin = Await(backend.PullAsync({"Currency"}, std::nullopt, {}));
    EXPECT_EQ(fromLogin.Status, Status::Ok);
    EXPECT_EQ(fromLogin.Values, UserDataValues({{"Currency", R"({"coins":5})"}}));
    EXPECT_EQ(fromLogin.DataVersion, pushed.DataVersion);
    const CloudPullResult asked = Await(backend.PullAsync({"Currency"}, std::nullopt, {}));
    EXPECT_NE(asked.Status, Status::Ok) << "the login's answer is taken once";
    EXPECT_EQ(asked.DataVersion, -1);

    session.Reset();
    // After the Reset this pull has a fresh login answer at hand; that it fails all the same shows
    // the answer was passed over, not used up.
    EXPECT_NE(Await(backend.PullAsync({"Currency"}, pushed.DataVersion, {})).Status, Status::Ok)
        << "a pull since a version never takes the login's answer";
    server.SetFault({});
    // An empty set with status Ok means that nothing changed, not that the records are gone.
    const CloudPullResult unchanged = Await(backend.PullAsync({"Currency"}, pushed.DataVersion, {}));
    EXPECT_EQ(unchanged.Status, Status::Ok);
    EXPECT_TRUE(unchanged.Values.empty()) << "nothing changed since that version";
}

} // namespace
} // namespace Vostrelin
