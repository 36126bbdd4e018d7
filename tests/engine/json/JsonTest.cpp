/*
 * Holds ParseJson to the library's own parser: what both accept must give the same tree, and what
 * ParseJson refuses must come out as a JsonError. SameTree walks the two trees side by side,
 * because plain equality is too lenient here. One test feeds it accepted texts, and the other runs
 * a table of refused texts twice, with and without a name for the source.
 */
#include "engine/json/Json.h"

#include <gmock/gmock.h>

namespace Engine {
namespace {

/// How deep the reader lets arrays and objects nest.
constexpr size_t MostDepth = 128;

/// The same values of the same kinds, members in the same order: `==` counts 1 and 1u as equal.
::testing::AssertionResult SameTree(const Json& read, const Json& expected) {
    if (read.type() != expected.type())
        return ::testing::AssertionFailure() << read.dump() << " is a " << read.type_name() << ", not a "
                                             << expected.type_name() << " as " << expected.dump();
    // Numbers of different kinds can print alike, 1 and 1u for instance, so equal text proves
    // nothing until the kinds have been compared, here and again for each child.
    if (read.dump() != expected.dump())
        return ::testing::AssertionFailure() << read.dump() << " != " << expected.dump();
    // Equal dumps mean equally many children, so `other` cannot run past its end while `item` is
    // still going.
    if (read.is_structured()) {
        auto other = expected.begin();
        for (auto item = read.begin(); item != read.end(); ++item, ++other) {
            // An iterator over an array has no key to ask for, so the kind is checked first.
            if (read.is_object() && item.key() != other.key())
                return ::testing::AssertionFailure() << item.key() << " where " << other.key() << " was";
            if (auto same = SameTree(*item, *other); !same) return same;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Json, EveryTextIsReadAsTheGeneralReaderReadsIt) {
    // The plain texts that the quick reader takes, and those at its edges that it leaves to the general one.
    const std::string cases[] = {
        R"({"CustomId":"load-1","CreateAccount":true,"InfoRequestParameters":{"GetUserData":false}})",
        R"( { "Data" : { "Progress" : "xxxx", "Gone" : null } , "KeysToRemove" : [ "a" , "b" ] } )",
        "{\n\t\"a\":\r\n[1,-2,0,-0,[],{},[[]],\"\"]}",
        R"({"a":1,"b":2,"a":3})",
        R"({"escapes":"\" \\ \/ \b \f \n \r \t","code":"\u00e9\ud83d\udc37","raw":"é"})",
        R"([123456789012345678,-123456789012345678,1234567890123456789,18446744073709551615,18446744073709551616])",
        R"([-9223372036854775808,-9223372036854775809,1.5,-0.0,1e3,2E-2,0.1])",
        R"("text")",
        "true",
        "null",
        "42",
        "\xEF\xBB\xBF{\"after\":\"a mark of the byte order\"}",
        R"({"a":1 /* note */, "b": 2} // end)",
        std::string(MostDepth, '[') + std::string(MostDepth, ']'),
    };
    // The last two arguments let the reference throw on bad input and skip comments, without which
    // the case with a note would not pass.
    for (const std::string& text : cases)
        EXPECT_TRUE(SameTree(ParseJson(text), Json::parse(text, nullptr, true, true))) << text;
}

TEST(Json, ATextThatTheGeneralReaderRefusesIsRefusedWithItsMessage) {
    // Columns count from 1: in the first text the brace after the comma is the eighth character.
    // The last text is one level deeper than the deepest one accepted above.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"a":1,})", "parse error at line 1, column 8"},
        {R"({"a" 1})", "parse error at line 1, column 6"},
        {R"([01])", "parse error"},
        {R"(["a)", "parse error"},
        {"[\"tab\there\"]", "control character"},
        {"\"\xFF\"", "invalid string: ill-formed UTF-8"},
        {R"(["\x"])", "invalid string"},
        {R"(truex)", "parse error"},
        {R"({"a":1} {"b":2})", "parse error"},
        {"", "parse error"},
        {std::string(MostDepth + 1, '[') + std::string(MostDepth + 1, ']'), "nested deeper"},
    };
    // A name given for the source has to lead the message.
    for (const auto& [text, message] : cases)
        EXPECT_THAT([&] { ParseJson(text, "request"); },
                    testing::ThrowsMessage<JsonError>(testing::StartsWith("request: ")))
            << text;
    for (const auto& [text, message] : cases)
        EXPECT_THAT([&] { ParseJson(text); }, testing::ThrowsMessage<JsonError>(testing::HasSubstr(message))) << text;
}

} // namespace
} // namespace Engine
