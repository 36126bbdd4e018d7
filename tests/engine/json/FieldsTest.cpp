/*
 * Exercises the JSON field system through one record, Diary, whose Describe is used for both
 * reading and writing. The tests cover the exact text written, the defaults kept for missing
 * members, the path named in each error, and the salvaging mode that reports bad values and
 * carries on. Diary has a field of each interesting kind: wide integer, float, enum, list, map,
 * optional and polymorphic pointer.
 */
#include "engine/json/Fields.h"

#include <gmock/gmock.h>

#include <functional>

namespace Engine {
namespace {

// The gap before 5 keeps an enum's number distinct from its position in the list.
enum class Mood { None = -1, Calm, Angry = 5 };

struct Snack {
    virtual ~Snack() = default;
    virtual void Describe(Fields&) = 0;
};

struct Apple : Snack {
    void Describe(Fields& f) override { f("bites", bites); }
    int bites = 3;
};
// Lets the reader turn "type": "Apple" into an Apple behind a Snack pointer; an unregistered name
// is an error.
REGISTER_TYPE(Snack, Apple);

struct Diary {
    // The order of these calls is the order of members in the written text and of the repairs
    // reported when salvaging.
    void Describe(Fields& f) {
        f("Ticks", ticks);
        f("Weight", weight);
        f("Mood", mood);
        f("Days", days);
        f("Counts", counts);
        f("Note", note);
        f("Snack", snack);
    }
    int64_t ticks = 0;
    // The initial values matter, as a field that is absent, null or unreadable when salvaging
    // keeps them.
    float weight = 0.1f;
    Mood mood = Mood::None;
    std::vector<int> days{1, 2, 3};
    OrderedMap<Mood, int> counts;
    std::optional<std::string> note;
    std::unique_ptr<Snack> snack;
};

TEST(Fields, BracketsInCommentsAndStringsAreNotNesting) {
    const std::string deep(200, '[');
    // The first comment ends at a lone carriage return. The string holds an escaped quote before
    // its closing one, so the nesting count must honour escapes to know where the string stops.
    EXPECT_EQ(ParseJson("// " + deep + "\r{\"a\": \"" + deep + "\\\"\"} /* " + deep + " */"),
              Json({{"a", deep + "\""}}));
}

TEST(Fields, TextIsCompactOrderedAndStable) {
    // The tick count is above 2^53, so passing through a double would change its last digits. The
    // map keeps Angry before Calm as read, and the empty note is not written at all.
    const std::string text = R"({"Ticks":639032112000000001,"Weight":0.1,"Mood":"Angry","Days":[9],)"
                             R"("Counts":{"Angry":1,"Calm":2},"Snack":{"type":"Apple","bites":4}})";
    const auto diary = FromJsonText<Diary>(text);
    EXPECT_EQ(ToJsonText(diary), text);
    // The field-based form writes an enum as its number and not its name.
    EXPECT_EQ(ToJson(diary, JsonForm::FieldBased)["Mood"], 5);
}

TEST(Fields, AbsentNullAndUnknownMembersKeepDefaults) {
    // In the general form a null counts as absent, names match in any case, digits in a string are
    // read as a number and unknown members are ignored.
    const auto diary = FromJsonText<Diary>(R"({"Days":null,"mood":0,"Ticks":"12","Later":true})");
    EXPECT_EQ(diary.days, (std::vector{1, 2, 3}));
    EXPECT_EQ(diary.mood, Mood::Calm);
    EXPECT_EQ(diary.ticks, 12);
}

TEST(Fields, ErrorsNameThePlace) {
    // These are read in the content form, which refuses unknown fields, unlike the general one.
    // The long runs of brackets must be refused by counting before the parser recurses into them.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"Days":[1,"x"]})", "diary: Days[1]: expected a whole number"},
        {R"({"Days":[3000000000]})", "diary: Days[0]: 3000000000 is not between"},
        {R"({"Mood":"Sad"})", "diary: Mood: \"Sad\" is none of None, Calm, Angry"},
        {R"({"Snack":{"type":"Pear"}})", "diary: Snack.type: \"Pear\" is no kind of Snack"},
        {R"({"Snack":{"type":"Apple","bits":1}})", "diary: Snack: unknown field \"bits\""},
        {R"({"Days":)", "diary: parse error at line 1"},
        {std::string(100'000, '['), "diary: nested deeper"},
        // A line comment ends at either line break, so what follows it is counted as the parser reads it.
        {"//\r" + std::string(1'000, '[') + std::string(1'000, ']'), "diary: nested deeper"},
        {"/* ] */ //\n" + std::string(1'000, '[') + std::string(1'000, ']'), "diary: nested deeper"},
    };
    // Only part of each message is compared, so the wording after it may vary.
    for (const auto& [text, message] : cases)
        EXPECT_THAT([&] { FromJsonText<Diary>(text, JsonForm::Content, "diary"); },
                    testing::ThrowsMessage<JsonError>(testing::HasSubstr(message)));
}

TEST(Fields, SalvagingKeepsEveryFieldAndEntryThatCanBeReadAndNamesTheOthers) {
    struct Case {
        std::string text;
        std::function<void(const Diary&)> check;
        std::vector<std::string> repairs;
    };
    // A bad list entry or map entry is dropped alone, while a field that is wrong as a whole keeps
    // its default. In the last case Weight is reported before Snack although the text has them the
    // other way round, since fields are visited as Describe lists them.
    const Case cases[] = {
        {R"({"Ticks":"three","Weight":2,"Days":[7]})",
         [](const Diary& d) {
             EXPECT_EQ(d.ticks, 0);
             EXPECT_EQ(d.weight, 2);
             EXPECT_EQ(d.days, std::vector{7});
         },
         {"diary: Ticks: expected a whole number"}},
        {R"({"Days":[4,"x",-2,{}],"Note":"kept"})",
         [](const Diary& d) {
             EXPECT_EQ(d.days, (std::vector{4, -2}));
             EXPECT_EQ(d.note, "kept");
         },
         {"diary: Days[1]: expected a whole number", "diary: Days[3]: expected a whole number"}},
        {R"({"Days":5,"Counts":{"Calm":2,"Sad":3,"Angry":"x"},"Mood":"Angry"})",
         [](const Diary& d) {
             EXPECT_EQ(d.days, (std::vector{1, 2, 3})) << "the field keeps its default";
             EXPECT_EQ(d.counts, (OrderedMap<Mood, int>{{Mood::Calm, 2}}));
             EXPECT_EQ(d.mood, Mood::Angry);
         },
         {"diary: Days: expected a list", "diary: Counts.Sad: \"Sad\" is none of None, Calm, Angry",
          "diary: Counts.Angry: expected a whole number"}},
        {R"({"Snack":{"type":"Apple","bites":"many"},"Weight":[1]})",
         [](const Diary& d) {
             // ASSERT leaves the check here, before a null snack could be dereferenced.
             ASSERT_TRUE(d.snack);
             EXPECT_EQ(dynamic_cast<const Apple&>(*d.snack).bites, 3);
             EXPECT_EQ(d.weight, 0.1f);
         },
         {"diary: Weight: expected a number", "diary: Snack.bites: expected a whole number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Diary diary;
        EXPECT_EQ(PopulateSalvaging(diary, ParseJson(c.text), JsonForm::General, "diary"), c.repairs);
        c.check(diary);
        // The strict reader must refuse the same text, so salvaging never happens unasked.
        EXPECT_THROW(FromJsonText<Diary>(c.text, JsonForm::General, "diary"), JsonError) << "only when salvaging";
    }
    // Salvaging works field by field, so a root that is a list leaves it nothing to go through and
    // it throws.
    Diary diary;
    EXPECT_THROW(PopulateSalvaging(diary, ParseJson("[1]"), JsonForm::General, "diary"), JsonError)
        << "a record that is no object at all cannot be salvaged";
}

} // namespace
} // namespace Engine
