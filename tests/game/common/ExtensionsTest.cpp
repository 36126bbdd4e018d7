/*
 * Pins down the edge cases of the shared helpers for lists, sequences, maps, ranges, text, enums,
 * cancellation and scene nodes. Most checks are plain calls on small literals, so the expected
 * value beside a call is the contract that callers rely on. The random helpers are checked by what
 * must hold for any draw, such as size, membership and distinctness, not by fixed outcomes. The
 * node checks spawn small trees from JSON and run a frame before they look for destroyed nodes.
 */
#include "game/common/Extensions.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "game/common/Collections.h"
#include "game/common/Identifier.h"
#include "game/common/Range.h"
#include "game/common/SerializableDictionary.h"
#include "game/common/scene/RectTransformExtensions.h"
#include "game/common/scene/SceneNodeExtensions.h"
#include "game/common/scene/TransformExtensions.h"
#include "game/common/scene/VectorExtensions.h"
#include "game/common/text/TextExtensions.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Near.h"

#include <limits>
#include <unordered_set>

namespace Vostrelin {
namespace {

using Extensions = EngineTest;
using V = std::vector<int>;

TEST_F(Extensions, ListsAreSteppedSpacedAndSearched) {
    using namespace ListExtensions;
    const V tens{10, 20, 30};
    int index = 0;
    // Braced initialisers are evaluated left to right, so the three calls see the index at 0, 1
    // and 2, and the last one wraps it back to 0.
    EXPECT_EQ((V{CircularIteration(tens, index), CircularIteration(tens, index), CircularIteration(tens, index)}),
              tens);
    EXPECT_EQ(index, 0);
    // An index past the end is accepted: 5 yields the last element and the next index is 0. A
    // negative one throws, and so does an empty list.
    index = 5;
    EXPECT_EQ(CircularIteration(tens, index), 30);
    EXPECT_EQ(index, 0);
    index = -1;
    EXPECT_THROW(CircularIteration(tens, index), std::out_of_range);
    EXPECT_THROW(CircularIteration({}, index), std::invalid_argument);

    // Steps that fall on the same whole number are merged, so fewer values than asked may come
    // back: 0 to 2 in 5 steps is 0, 0.5, 1, 1.5, 2 and ends as 0, 1, 2. In 1 to 4 the middle, 2.5,
    // becomes 2. Equal ends give a single value even for 0 steps.
    const struct {
        int min, max, steps;
        V expected;
    } spaced[] = {
        {0, 10, 3, {0, 5, 10}}, {1, 4, 3, {1, 2, 4}}, {0, 2, 5, {0, 1, 2}}, {0, 1, 3, {0, 1}}, {4, 4, 0, {4}}};
    for (const auto& c : spaced)
        EXPECT_EQ(GenerateSteps(c.min, c.max, c.steps), c.expected) << c.min << ".." << c.max;
    constexpr int Lowest = std::numeric_limits<int>::min(), Highest = std::numeric_limits<int>::max();
    // The span is 2^32 - 1, which int cannot hold, so the arithmetic must be wider. The exact
    // middle is -0.5 and comes out as 0, not -1.
    EXPECT_EQ(GenerateSteps(Lowest, Highest, 3), (V{Lowest, 0, Highest})) << "the whole span of int";
    // The distances are 2^32 - 1 and 2^31, both too large for int; wrapped, they could pick the
    // wrong index.
    EXPECT_EQ(FindClosestIndexByValue({Highest, 0}, Lowest), 1) << "a distance beyond int";
    // With different ends a single step cannot hold both, so it is refused, as are ends in the
    // wrong order.
    EXPECT_THROW(GenerateSteps(0, 10, 1), std::invalid_argument);
    EXPECT_THROW(GenerateSteps(5, 4, 3), std::invalid_argument);

    EXPECT_EQ(FindClosestIndex(tens, 15), 0) << "a tie keeps the earlier";
    EXPECT_EQ(FindClosestIndexByValue({5, 9, 12}, 11), 2);
    // Unsigned subtraction would wrap here: 0 - UINT64_MAX is 1, which would make the farthest
    // value look the nearest.
    EXPECT_EQ(FindClosestIndexByValue(std::vector<uint64_t>{UINT64_MAX, 3}, 0), 1);
    // The mirror is size - 1 - index, here 4 - 1 - 0 = 3; an index equal to the size is refused.
    EXPECT_EQ(GetMirrorIndex(V{1, 2, 3, 4}, 0), 3);
    EXPECT_THROW(GetMirrorIndex(V{1, 2, 3, 4}, 4), std::invalid_argument);

    V list{1, 2};
    // Repeats within the added values are dropped too, so 3 goes in once.
    AddRangeDistinct(list, V{2, 3, 3});
    EXPECT_EQ(list, (V{1, 2, 3}));
    V repeated{1, 2, 2, 3};
    // One occurrence goes for each value given: a single 2 is removed and the other stays, while
    // the absent 4 is passed over.
    RemoveRange(repeated, V{2, 4});
    EXPECT_EQ(repeated, (V{1, 2, 3}));
    V five{1, 2, 3, 4, 5};
    // The result tells whether anything was removed. The front is kept, and a negative count
    // empties the list.
    EXPECT_FALSE(TrimToCount(five, 7));
    EXPECT_TRUE(TrimToCount(five, 3));
    EXPECT_EQ(five, (V{1, 2, 3}));
    EXPECT_TRUE(TrimToCount(five, -1));
    EXPECT_TRUE(five.empty());
    V pair{1, 2};
    EXPECT_EQ(Swap(pair, 0, 1), (V{2, 1}));
}

TEST_F(Extensions, SequencesAreTestedAndPickedFromTheSeededGenerator) {
    using namespace EnumerableExtensions;
    const std::vector<std::string> words{"apple", "avocado", "banana"};
    int keysAsked = 0;
    // The key function counts its calls, which shows when the lazy view really reads its source.
    auto firstLetters = DistinctBy(words, [&keysAsked](const std::string& word) {
        ++keysAsked;
        return word[0];
    });
    EXPECT_EQ(keysAsked, 0) << "nothing is read before the walk";
    for (int walk = 1; walk <= 2; ++walk) {
        std::vector<std::string> kept;
        for (const std::string& word : firstLetters)
            kept.push_back(word);
        EXPECT_EQ(kept, (std::vector<std::string>{"apple", "banana"})) << "walk " << walk;
        EXPECT_EQ(keysAsked, 3 * walk) << "each walk asks every key again";
    }
    std::vector<std::string> later{"cherry"};
    auto fresh = DistinctBy(later, [](const std::string& word) { return word[0]; });
    // The view was made while the list had one word. Growing the list may move its elements, so
    // the view must refer to the list itself and not hold iterators taken earlier. The two words
    // in c count once, and with d that makes 2.
    later.push_back("cranberry");
    later.push_back("date");
    EXPECT_EQ(std::ranges::distance(fresh), 2) << "the source is read when walked, not when called";
    EXPECT_EQ(std::ranges::distance(DistinctBy(V{1, 1, 2}, [](int value) { return value; })), 2)
        << "a temporary is kept";
    EXPECT_TRUE(None(V{}));
    EXPECT_FALSE(None(V{0}));
    EXPECT_TRUE(IsEmpty(V{}));
    EXPECT_TRUE(IsNullOrEmpty<V>(nullptr));
    EXPECT_TRUE(None(V{1, 3}, [](int value) { return value % 2 == 0; }));
    // The sum wraps as unsigned arithmetic does: 2^63 + 2^63 is 2^64, which is 0 in 64 bits.
    EXPECT_EQ(Sum(std::vector<uint64_t>{1ull << 63, 1ull << 63}, [](uint64_t value) { return value; }), 0u);

    EXPECT_EQ(GetRandom(V{7}), 7);
    EXPECT_THROW(GetRandom(V{}), std::invalid_argument);
    // With a condition, an empty choice gives the default value; without one, as on the line
    // above, it throws.
    EXPECT_EQ(GetRandom(V{}, [](int) { return true; }), 0) << "the default when nothing passes";
    EXPECT_EQ(GetRandomExcluding(V{1, 1, 1, 2}, {2}), 1);
    EXPECT_THROW(GetRandomExcluding(V{1, 2}, {1, 2}), std::invalid_argument);
    const V many{1, 2, 3, 4, 5};
    // Without a condition the draws do not repeat a position, so the two picks differ and a count
    // at or above the size returns all the elements, once each.
    const V two = GetRandom(many, 2);
    EXPECT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
    for (const int count : {5, 9}) {
        V all = GetRandom(many, count);
        std::ranges::sort(all);
        EXPECT_EQ(all, many) << count;
    }
    EXPECT_TRUE(GetRandom(many, -3).empty());
    const auto odd = [](int value) { return value % 2 == 1; };
    // With a condition the draws do repeat: twenty values come out of only three that pass, 1, 3
    // and 5. The two forms of GetRandom therefore cannot stand in for each other.
    const V odds = GetRandom(many, 20, odd);
    EXPECT_EQ(odds.size(), 20u);
    EXPECT_TRUE(std::ranges::all_of(odds, odd)) << "each draw among the passing ones";
    EXPECT_GT(std::set<int>(odds.begin(), odds.end()).size(), 1u) << "drawn one by one, so not one value repeated";
    // The count is kept even when nothing passes, and the places are filled with defaults. Zero
    // and negative counts give an empty list.
    EXPECT_EQ(GetRandom(many, 3, [](int) { return false; }), (V{0, 0, 0}));
    EXPECT_TRUE(GetRandom(many, 0, odd).empty());
    EXPECT_TRUE(GetRandom(many, -2, odd).empty());
    std::set<V> orders;
    for (int i = 0; i < 8; ++i) {
        // Shuffle returns a new list and leaves its source alone; sorting the copy shows that no
        // element was lost or doubled.
        V shuffled = Shuffle(many);
        orders.insert(shuffled);
        std::ranges::sort(shuffled);
        EXPECT_EQ(shuffled, many);
    }
    EXPECT_GT(orders.size(), 1u) << "a new order at each call";
    EXPECT_TRUE(Shuffle(V{}).empty());
    EXPECT_EQ(GetRandomFromIndex(V{1, 2, 3, 4}, 3), 4);
    EXPECT_THROW(GetRandomFromIndex(V{1, 2, 3, 4}, 4), std::out_of_range);
    // When the weights add up to 0 there is nothing to draw by, so the first item is returned and
    // the log records it.
    EXPECT_EQ(GetRandomWithWeights(std::vector<std::pair<char, float>>{{'a', 0}, {'b', 0}}), 'a');
    EXPECT_EQ(log.Count("[$EnumerableExtensions] GetRandomWithWeights: Total weight is 0, returned first item"), 1);
    EXPECT_EQ(GetRandomWithWeights(V{1, 2}, [](int value) { return value == 2 ? 5 : 0; }), 2);
    // A plain take stops at the size of the source, 3 here. The repeating take below returns the
    // full 10, unless the source is empty.
    V taken = TakeRandom(V{1, 2, 3}, 10);
    std::ranges::sort(taken);
    EXPECT_EQ(taken, (V{1, 2, 3}));
    EXPECT_EQ(TakeRandomWithRepeat(V{1, 2, 3}, 10).size(), 10u);
    EXPECT_TRUE(TakeRandomWithRepeat(V{}, 10).empty());
    const V* missing = nullptr;
    // The inner catch checks the message and then throws again, so that the outer check still sees
    // the exception's type.
    EXPECT_THROW(
        {
            try {
                GetRandomFromIndex(missing, 0);
            } catch (const std::invalid_argument& error) {
                EXPECT_STREQ(error.what(),
                             "[$EnumerableExtensions] GetRandomFromIndex: values cannot be Empty or Null");
                throw;
            }
        },
        std::invalid_argument);
    EXPECT_EQ(GetRandomFromIndex(&many, 4), 5);
}

// The takes and the shuffles leave the game's stream where it was, so a replay does not depend on them.
TEST_F(Extensions, TakesAndShufflesDrawFromTheirOwnSources) {
    using namespace EnumerableExtensions;
    // A copy of the shared generator serves as a snapshot. It is copied once more before use,
    // because drawing bits advances a generator.
    const RandomGenerator before = Random::Shared();
    const V many{1, 2, 3, 4, 5};
    TakeRandom(many, 3);
    TakeRandomWithRepeat(many, 3);
    Shuffle(many);
    // The form with a count belongs to this group as well: it too must not draw from the shared
    // generator.
    GetRandom(many, 5);
    V list = many;
    ListExtensions::Shuffle(list);
    RandomGenerator expected = before;
    EXPECT_EQ(Random::Shared().NextBits(), expected.NextBits());
}

TEST_F(Extensions, MapsChainMergeAndStepThroughTheirKeys) {
    using namespace DictionaryExtensions;
    using Map = std::map<std::string, int>;
    Map parameters;
    // AddChained returns the map it changed, so calls can be nested. An existing key is
    // overwritten: level_index goes from 1 to 4.
    AddChained(AddChained(parameters, "level_index", 1), "city_replay", 0);
    AddChained(parameters, "level_index", 4);
    EXPECT_EQ(parameters, (Map{{"city_replay", 0}, {"level_index", 4}}));
    const Map first{{"k", 1}}, second{{"k", 2}, {"m", 3}};
    // On a shared key the second map wins. Merge returns a new map and accepts a null second one,
    // while MergeChained changes its first argument and returns that same object.
    EXPECT_EQ(Merge(first, &second), second);
    EXPECT_EQ(first, (Map{{"k", 1}}));
    EXPECT_EQ(Merge(first, static_cast<const Map*>(nullptr)), first);
    Map changed = first;
    EXPECT_EQ(&MergeChained(changed, second), &changed);
    EXPECT_EQ(changed, second);

    const Map keys{{"a", 1}, {"b", 2}, {"c", 3}};
    EXPECT_EQ(GetNextKeyCircular(keys, "c"), "a");
    // An unknown key gives a default key instead of wrapping to the first one.
    EXPECT_EQ(GetNextKeyCircular(keys, "z"), "");
    EXPECT_EQ(GetNextValueCircular(keys, "a"), 2);
    std::string next;
    // Without wrapping, the last key has no successor, so the call reports false.
    EXPECT_FALSE(TryGetNextKey(keys, "c", next));
    EXPECT_TRUE(TryGetNextKey(keys, "a", next));
    EXPECT_EQ(next, "b");
}

TEST_F(Extensions, AStoredDictionaryReadsBackAndFindsKeysByValue) {
    SerializableDictionary<std::string, int> stored;
    stored.Add("b", 1);
    // Indexing adds a missing key, as Add does, but Add refuses one that is already there. The
    // keys are stored in the order added, not sorted.
    stored["a"] = 2;
    EXPECT_THROW(stored.Add("b", 3), std::invalid_argument);
    const std::string json = ToJsonText(stored);
    EXPECT_NE(json.find(R"("_keys":["b","a"])"), std::string::npos) << "in the order added: " << json;
    const auto loaded = FromJsonText<SerializableDictionary<std::string, int>>(json);
    int value = 0;
    EXPECT_TRUE(loaded.TryGetValue("a", value));
    EXPECT_EQ(value, 2);
    using Stored = SerializableDictionary<std::string, int>;
    EXPECT_EQ(FromJsonText<Stored>(R"({"_keys": ["a"], "_values": [1, 2]})").Count(), 1u)
        << "extra values are left out";
    // A repeated key or a key without a value makes the text unreadable, whereas spare values are
    // tolerated.
    for (const char* bad : {R"({"_keys": ["a", "a"], "_values": [1, 2]})", R"({"_keys": ["a", "b"], "_values": [1]})"})
        EXPECT_THROW(FromJsonText<Stored>(bad), std::exception) << bad;
    stored["c"] = 1;
    EXPECT_EQ(stored.KeyOf(1), "b") << "the first added of the keys that hold it";
    EXPECT_THROW(stored.KeyOf(3), std::out_of_range);
}

// Gives RangeList an element to search: the list is built from spans, and the number tells which
// entry was found. Its default of 0 shows when a failed lookup has reset the result.
struct Level {
    Range<uint64_t> covers;
    int number = 0;
    Range<uint64_t> Range() const { return covers; }
};

TEST_F(Extensions, RangesListsAndIdentifiers) {
    EXPECT_FALSE(Range<uint64_t>(5, 10).ContainsExclusiveMax(10));
    EXPECT_TRUE(Range<uint64_t>(5, 10).ContainsExclusiveMax(5));
    // The factor is held to 1: unclamped, 40 + 60 * 2 would give 160.
    EXPECT_EQ(MathExtensions::LerpUlongDecimal(40, 100, 2), 100u);
    const RangeList<Level> levels({{{0, 9}, 1}, {{10, 19}, 2}});
    Level found;
    EXPECT_TRUE(levels.TryGetValue(10, found));
    EXPECT_EQ(found.number, 2);
    // The variable still holds entry 2 from the lookup before, so the 0 below proves that a miss
    // clears the output.
    EXPECT_FALSE(levels.TryGetValue(25, found));
    EXPECT_EQ(found.number, 0);

    // Equality and hash use the id alone and must agree, or hashed containers would treat the two
    // as different.
    const Identifier pig("pig-1", "Pig"), renamed("pig-1", "Hog");
    EXPECT_EQ(pig, renamed);
    EXPECT_EQ(std::hash<Identifier>{}(pig), std::hash<Identifier>{}(renamed));
    // Identifiers made without arguments get fresh ids, so two of them are not equal.
    EXPECT_NE(Identifier(), Identifier());
    EXPECT_EQ(Identifier().Id().size(), 36u);
    EXPECT_EQ(pig.ToString(), "Identifier:pig-1");
    EXPECT_TRUE(Identifier::HasAnyId(std::vector{pig}, "pig-1"));
    EXPECT_FALSE(Identifier::HasAnyId(std::vector<Identifier>{}, "pig-1"));
    // The name is compared by itself, since equality ignores it and would not notice its loss.
    EXPECT_EQ(FromJsonText<Identifier>(ToJsonText(pig)).Name(), "Pig");
}

enum class Mood { Happy, Grumpy };
// Found through its argument's namespace when String is instantiated, so it must stay in the same
// namespace as the enum. An empty result makes String fall back on the enumerator's own name.
[[maybe_unused]] std::optional<EnumValueAttribute> EnumValueOf(Mood mood) {
    if (mood == Mood::Grumpy) return EnumValueAttribute{"Not amused"};
    return std::nullopt;
}

TEST_F(Extensions, SizesTitlesEnumsAndCancellation) {
    using NumericExtension::ToReadableDataSize;
    // The unit is chosen before rounding, which is why one byte short of a megabyte reads 1024.00
    // KB and not 1.00 MB. Plain bytes carry no decimals.
    const std::pair<uint64_t, const char*> sizes[] = {{1023, "1023 B"},           {1024, "1.00 KB"},
                                                      {1048575, "1024.00 KB"},    {1048576, "1.00 MB"},
                                                      {1073741823, "1024.00 MB"}, {1073741824, "1.00 GB"}};
    for (const auto& [size, text] : sizes)
        EXPECT_EQ(ToReadableDataSize(size), text);
    EXPECT_EQ(ToReadableDataSize(int64_t{-2048}), "-2.00 KB");
    EXPECT_EQ(ToReadableDataSize(uint64_t{512}, MeasureUnit::Kilobyte), "0.50 KB");

    using namespace StringExtensions;
    EXPECT_EQ(ToStringWithSpaces(1234567), "1 234 567");
    EXPECT_EQ(ToStringWithSpaces(-1500), "-1 500");
    EXPECT_EQ(ToStringWithSpaces(999), "999");
    // The lowest value has no positive counterpart in 64 signed bits, so simply negating it before
    // grouping the digits would overflow.
    EXPECT_EQ(ToStringWithSpaces(std::numeric_limits<int64_t>::min()), "-9 223 372 036 854 775 808");
    EXPECT_EQ(ReplaceFirstSpaceWithNewLine("NEW YORK CITY"), "NEW<br>YORK CITY");
    EXPECT_EQ(ReplaceMiddleSpaceWithNewLine("ab cd ef"), "ab cd<br>ef") << "spaces at 2 and 5, the middle at 4";
    // Seven characters put the middle at 3, one away from both spaces, at 2 and 4.
    EXPECT_EQ(ReplaceMiddleSpaceWithNewLine("ab c de"), "ab<br>c de") << "as near: the left one";
    EXPECT_EQ(ReplaceMiddleSpaceWithNewLine("FARM"), "FARM");
    // Thirteen units, the middle at 6, though the four letters take eight bytes.
    EXPECT_EQ(ReplaceMiddleSpaceWithNewLine("ab cd ef ЖЖЖЖ"), "ab cd<br>ef ЖЖЖЖ") << "spaces at 5 and 8";

    EXPECT_EQ(EnumExtensions::String(Mood::Grumpy), "Not amused");
    EXPECT_EQ(EnumExtensions::String(Mood::Happy), "Happy");
    CancellationSource source;
    const CancellationToken token = source.Token();
    // Calling this again on the same source, or with null, must do no harm. The source is a local
    // here, so disposing must not free the object itself.
    CancellationTokenSourceExtensions::CancelAndDispose(&source);
    CancellationTokenSourceExtensions::CancelAndDispose(&source);
    CancellationTokenSourceExtensions::CancelAndDispose(nullptr);
    EXPECT_TRUE(token.IsCancelled());
}

TEST_F(Extensions, NodesRectanglesAndVectors) {
    const Ref<Node> root = Spawn(R"({"name": "Root", "UiRect": {"size": [200, 100]}, "CanvasGroup": {},
        "children": [{"name": "A", "position": [1, 2, 3]}, {"name": "B"}]})");
    Node& a = *root->Find("A");
    Node& b = *root->Find("B");
    // The target comes first and the source second: B takes A's local position.
    TransformExtensions::LocalCopy(b, a);
    EXPECT_EQ(b.LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(TransformExtensions::GetChildren(*root).size(), 2u);
    UiRect* rect = nullptr;
    EXPECT_FALSE(SceneNodeExtensions::TryGetComponentInChildren(a, rect));
    EXPECT_TRUE(SceneNodeExtensions::TryGetComponentInParent(a, rect));
    EXPECT_EQ(RectExtensions::GetRatio(rect->LocalRect()), 2);
    EXPECT_FALSE(RectTransformExtensions::IsFullyStretched(*rect));
    RectTransformExtensions::FullyStretch(*rect);
    EXPECT_TRUE(RectTransformExtensions::IsFullyStretched(*rect));
    // Once stretched, the rectangle has a width delta of 0, and setting the height changes only
    // the other part.
    RectTransformExtensions::SetRectHeight(*rect, 40);
    EXPECT_EQ(rect->SizeDelta(), Vector2(0, 40));
    auto& group = root->Require<CanvasGroup>();
    CanvasGroupExtensions::SetActive(group, false);
    EXPECT_EQ(group.Alpha(), 0);
    EXPECT_FALSE(group.IsInteractable() || group.BlocksRaycasts());
    // After this and the frame that follows, the references a and b point at destroyed nodes and
    // must not be used.
    TransformExtensions::DestroyChildren(*root);
    runtime.RunFrame();
    EXPECT_EQ(root->ChildCount(), 0u);

    const Ref<Node> list =
        Spawn(R"({"name": "List", "UiRect": {"size": [400, 400]}, "ScrollView": {"content": "Content"},
        "children": [{"name": "Content", "UiRect": {"size": [400, 1200]},
                      "children": [{"name": "Row", "UiRect": {"size": [400, 100], "pos": [0, -300]}}]}]})");
    UiRect& content = UiRect::Of(*list->Find("Content"));
    const UiRect& row = UiRect::Of(*list->Find("Content/Row"));
    // The row sits at -300 in the content. Scrolling moves the content so that, measured in the
    // list's own space, the row ends at -50.
    ScrollExtensions::ScrollTo(list->Require<ScrollView>(), content, row, 50);
    EXPECT_NEAR(list->InverseTransformPoint(row.GetNode().Position()).y, -50, 1e-3)
        << "the row 50 below the view's origin";
    // Given a component, this destroys the whole node it sits on, so content and row are dead
    // references from here on.
    EngineObjectExtensions::DestroyNode(content);
    runtime.RunFrame();
    EXPECT_FALSE(list->Find("Content"));

    // Equal points have no direction; the result is zero, not the NaN that dividing by a zero
    // length would give.
    EXPECT_EQ(Vector3Extensions::DirectionTo(Vector3(1), Vector3(1)), Vector3(0));
    EXPECT_EQ(Vector3Extensions::DirectionTo(Vector3(0), Vector3(0, 0, 5)), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3Extensions::Flat({1, 2, 3}), Vector3(1, 0, 3));
    EXPECT_EQ(Vector2Extensions::SqrDistanceTo({0, 0}, {3, 4}), 25);
    EXPECT_TRUE(Near(EulerAngles(QuaternionExtensions::Scale(Euler(0, 40, 0), 2)), Vector3(0, 80, 0)));
}

} // namespace
} // namespace Vostrelin
