/*
 * Checks the parts of the cloud save backend that need no server: reading values and version out
 * of an answer, and the results built for success and failure. Each case is plain JSON or a
 * factory call with its expected outcome.
 */
#include "game/backend/cloud/PlayFabCloudSaveBackend.h"

#include <gtest/gtest.h>

namespace Vostrelin {
namespace {

// Only a JSON text counts as a value. The empty text of D is kept, while null, a missing field or
// a bare number drops that one entry.
TEST(CloudSaveBackend, AnEntryWithoutAValueTextIsLeftOutAndTheOthersKept) {
    const Json data = ParseJson(R"({"A": {"Value": "1"}, "B": {"Value": null}, "C": {}, "D": {"Value": ""},
                                    "E": 3, "F": {"Value": "{\"x\":2}", "LastUpdated": "x"}})");
    const UserDataValues values = PlayFabCloudSaveBackend::ReadValues(data);
    EXPECT_EQ(values, (UserDataValues{{"A", "1"}, {"D", ""}, {"F", R"({"x":2})"}}));
    EXPECT_TRUE(PlayFabCloudSaveBackend::ReadValues(Json()).empty());
    EXPECT_TRUE(PlayFabCloudSaveBackend::ReadValues(ParseJson("[1]")).empty());
}

TEST(CloudSaveBackend, AVersionIsMinusOneWhereTheAnswerHasNoneAndAfterEveryFailure) {
    // 9000000000 does not fit in 32 bits, so the version has to stay 64 bits wide all the way.
    EXPECT_EQ(PlayFabCloudSaveBackend::ReadVersion(ParseJson(R"({"DataVersion": 9000000000})")), 9000000000);
    for (const char* answer : {R"({})", R"({"DataVersion": null})", "null"})
        EXPECT_EQ(PlayFabCloudSaveBackend::ReadVersion(ParseJson(answer)), -1) << answer;

    const CloudPullResult pull = CloudPullResult::Failed(BackendCallStatus::NetworkError, "down");
    EXPECT_EQ(pull.DataVersion, -1);
    EXPECT_TRUE(pull.Values.empty());
    EXPECT_EQ(pull.Error, "down");
    const CloudPushResult push = CloudPushResult::Failed(BackendCallStatus::HttpError, "full", 507);
    EXPECT_EQ(push.DataVersion, -1);
    EXPECT_EQ(CloudPushResult::Ok(4).HttpCode, 200);
    EXPECT_FALSE(CloudPushResult::Ok(4).Error);
}

TEST(CloudSaveBackend, OnlyAnHttp400OfTheHttpKindIsARefusalOfTheContent) {
    // The kind of failure counts as well as the code: a 400 already judged to be a sign-in problem
    // or throttling says nothing against the record itself.
    const std::vector<std::tuple<BackendCallStatus, int, bool>> cases{
        {BackendCallStatus::HttpError, 400, true},    {BackendCallStatus::HttpError, 401, false},
        {BackendCallStatus::HttpError, 500, false},   {BackendCallStatus::AuthError, 400, false},
        {BackendCallStatus::Throttled, 400, false},   {BackendCallStatus::NetworkError, 400, false},
        {BackendCallStatus::ScriptError, 400, false},
    };
    for (const auto& [status, code, refusal] : cases)
        EXPECT_EQ(CloudPushResult::Failed(status, "", code).IsRefusal(), refusal) << ToString(status) << " " << code;
    EXPECT_FALSE(CloudPushResult::Ok(1).IsRefusal());
}

} // namespace
} // namespace Vostrelin
