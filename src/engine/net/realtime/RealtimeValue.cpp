/*
 * Turns values and property lists into the bytes of race frames and back. Each write method has a
 * read method that expects the same layout: numbers go lowest byte first, texts, blobs and lists
 * follow their count, and a value follows a tag byte. The reader moves one position through a
 * borrowed span, and `Take` checks every advance against the end. Bad input throws
 * `MalformedFrame`, so a caller either gets a whole value or none.
 */
#include "engine/net/realtime/RealtimeValue.h"

#include <algorithm>
#include <cstring>

namespace Engine {
namespace {

// The positions are the bytes on the wire, from 0 for `Null` to 6 for `Array`. Reordering them or
// inserting one in the middle would make the two ends misread each other.
enum class Tag : std::uint8_t { Null, Bool, I32, I64, Text, Bytes, Array };

bool IsKey(const RealtimeValue& key) {
    return key.Get<std::string>() || key.Get<std::int32_t>();
}

} // namespace

// Keeps at most one entry per key: a known key is overwritten in place and a new one goes to the
// end. A null value removes the key, and is ignored if the key is not there.
void SetProperty(RealtimeProperties& properties, const RealtimeValue& key, RealtimeValue value) {
    const auto found = std::ranges::find(properties, key, &std::pair<RealtimeValue, RealtimeValue>::first);
    if (value.IsNull()) {
        if (found != properties.end()) properties.erase(found);
    } else if (found != properties.end()) {
        found->second = std::move(value);
    } else {
        properties.emplace_back(key, std::move(value));
    }
}

// Searches linearly. The pointer leads into `properties`, so it must not be kept across a change
// to the list.
const RealtimeValue* FindProperty(const RealtimeProperties& properties, const RealtimeValue& key) {
    const auto found = std::ranges::find(properties, key, &std::pair<RealtimeValue, RealtimeValue>::first);
    return found == properties.end() ? nullptr : &found->second;
}

// Shifts the unsigned form, so negative numbers keep their bit pattern: -2 is 0xFFFFFFFE and goes
// out as FE FF FF FF.
void RealtimeWriter::I32(std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        U8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
}

void RealtimeWriter::I64(std::int64_t value) {
    for (int shift = 0; shift < 64; shift += 8)
        U8(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> shift));
}

// Seven bits per byte, lowest first, with the top bit set while more follow. 300 becomes AC 02:
// its low seven bits are 44 (0x2C) plus 0x80, and 300 >> 7 is 2. The loop runs at least once, so 0
// still takes one byte.
void RealtimeWriter::Count(std::size_t count) {
    do {
        U8(static_cast<std::uint8_t>((count & 0x7F) | (count > 0x7F ? 0x80 : 0)));
        count >>= 7;
    } while (count > 0);
}

void RealtimeWriter::Text(std::string_view text) {
    Count(text.size());
    _bytes.insert(_bytes.end(), text.begin(), text.end());
}

void RealtimeWriter::Blob(std::span<const std::uint8_t> bytes) {
    Count(bytes.size());
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

void RealtimeWriter::Value(const RealtimeValue& value) {
    std::visit(
        [this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                U8(static_cast<std::uint8_t>(Tag::Null));
            } else if constexpr (std::is_same_v<T, bool>) {
                U8(static_cast<std::uint8_t>(Tag::Bool));
                Bool(v);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                U8(static_cast<std::uint8_t>(Tag::I32));
                I32(v);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                U8(static_cast<std::uint8_t>(Tag::I64));
                I64(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                U8(static_cast<std::uint8_t>(Tag::Text));
                Text(v);
            } else if constexpr (std::is_same_v<T, Bytes>) {
                U8(static_cast<std::uint8_t>(Tag::Bytes));
                Blob(v);
            } else {
                // The one alternative left is the list, whose items are written as full values
                // with tags of their own, recursively.
                U8(static_cast<std::uint8_t>(Tag::Array));
                Count(v.size());
                for (const RealtimeValue& item : v)
                    Value(item);
            }
        },
        value.value);
}

void RealtimeWriter::Properties(const RealtimeProperties& properties) {
    Count(properties.size());
    for (const auto& [key, value] : properties) {
        Value(key);
        Value(value);
    }
}

void RealtimeWriter::Texts(const std::vector<std::string>& texts) {
    Count(texts.size());
    for (const std::string& text : texts)
        Text(text);
}

std::span<const std::uint8_t> RealtimeReader::Take(std::size_t count) {
    // Compares with what is left instead of adding to `_at`, so a huge count cannot wrap around
    // and pass. `_at` never goes beyond the size, so the subtraction cannot wrap either.
    if (count > _bytes.size() - _at) throw MalformedFrame("The frame ends early");
    const auto taken = _bytes.subspan(_at, count);
    _at += count;
    return taken;
}

std::uint8_t RealtimeReader::U8() {
    return Take(1)[0];
}

bool RealtimeReader::Bool() {
    const std::uint8_t value = U8();
    if (value > 1) throw MalformedFrame("A flag is neither 0 nor 1");
    return value == 1;
}

std::int32_t RealtimeReader::I32() {
    std::uint32_t value = 0;
    const auto bytes = Take(4);
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t{bytes[i]} << (8 * i);
    return static_cast<std::int32_t>(value);
}

std::int64_t RealtimeReader::I64() {
    std::uint64_t value = 0;
    const auto bytes = Take(8);
    for (int i = 0; i < 8; ++i)
        value |= std::uint64_t{bytes[i]} << (8 * i);
    return static_cast<std::int64_t>(value);
}

// Undoes the writer's seven-bit groups: AC 02 gives 44 | 2 << 7, which is 300. Shifts 0 to 28
// allow five bytes; a sixth is refused. The limit is checked before callers allocate or take
// anything by the count.
std::size_t RealtimeReader::Count(std::size_t limit) {
    std::size_t count = 0;
    for (int shift = 0;; shift += 7) {
        if (shift > 28) throw MalformedFrame("A count runs on");
        const std::uint8_t byte = U8();
        count |= std::size_t{byte & 0x7Fu} << shift;
        if (!(byte & 0x80)) break;
    }
    if (count > limit) throw MalformedFrame("A count is out of bounds");
    return count;
}

std::string RealtimeReader::Text(std::size_t limit) {
    // The span only views the frame, so the characters are copied out.
    const auto bytes = Take(Count(limit));
    return {bytes.begin(), bytes.end()};
}

Bytes RealtimeReader::Blob(std::size_t limit) {
    const auto bytes = Take(Count(limit));
    return {bytes.begin(), bytes.end()};
}

RealtimeValue RealtimeReader::Value(int depth) {
    switch (static_cast<Tag>(U8())) {
    case Tag::Null: return {};
    case Tag::Bool: return Bool();
    case Tag::I32: return I32();
    case Tag::I64: return I64();
    case Tag::Text: return Text(RealtimeLimits::ValueBytes);
    case Tag::Bytes: return Blob();
    case Tag::Array: {
        // Each list reads its items one level deeper, so this bounds the recursion that a frame
        // can cause. Plain values are still accepted at the deepest level.
        if (depth >= RealtimeLimits::Depth) throw MalformedFrame("Lists are nested too deeply");
        RealtimeValue::Array items(Count(RealtimeLimits::ListItems));
        for (RealtimeValue& item : items)
            item = Value(depth + 1);
        return items;
    }
    }
    // Reached only by a tag byte above 6, since each known tag returns or throws.
    throw MalformedFrame("A value has an unknown type");
}

RealtimeProperties RealtimeReader::Properties() {
    RealtimeProperties properties;
    const std::size_t count = Count(RealtimeLimits::Properties);
    for (std::size_t i = 0; i < count; ++i) {
        // Starting at the full depth makes a list as a key fail at once, while plain values pass
        // on to the key check.
        RealtimeValue key = Value(RealtimeLimits::Depth);
        if (!IsKey(key)) throw MalformedFrame("A property's key is neither a text nor a number");
        if (FindProperty(properties, key)) throw MalformedFrame("A property is given twice");
        // The value may be null and is kept as such, which is how a change list carries the
        // removal of a key.
        properties.emplace_back(std::move(key), Value());
    }
    return properties;
}

std::vector<std::string> RealtimeReader::Texts() {
    std::vector<std::string> texts(Count(RealtimeLimits::ListItems));
    for (std::string& text : texts)
        text = Text();
    return texts;
}

// Callers run this after the last field, so that a frame longer than its layout is refused and not
// partly understood.
void RealtimeReader::End() const {
    if (_at != _bytes.size()) throw MalformedFrame("The frame has bytes left over");
}

} // namespace Engine
