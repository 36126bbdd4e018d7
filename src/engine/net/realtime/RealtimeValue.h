#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

/// The values that rooms and their events carry between the race relay and its clients, and their binary form.
/// Both ends decode with the same bounds, so a frame that one end could not have made is refused whole.
namespace Engine {

using Bytes = std::vector<std::uint8_t>;

/// Null, a bool, a 32- or 64-bit integer, a text, bytes, or a list of values.
struct RealtimeValue {
    using Array = std::vector<RealtimeValue>;
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string, Bytes, Array> value;

    RealtimeValue() = default;
    RealtimeValue(bool v) : value(v) {}
    RealtimeValue(std::int32_t v) : value(v) {}
    RealtimeValue(std::int64_t v) : value(v) {}
    RealtimeValue(std::string v) : value(std::move(v)) {}
    RealtimeValue(const char* v) : value(std::string(v)) {}
    RealtimeValue(Bytes v) : value(std::move(v)) {}
    RealtimeValue(Array v) : value(std::move(v)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&value);
    }
    friend bool operator==(const RealtimeValue&, const RealtimeValue&) = default;
};

/// Keys are texts, or the numbers of the relay's own entries (`RoomKeys`). Kept in the order first written.
using RealtimeProperties = std::vector<std::pair<RealtimeValue, RealtimeValue>>;

/// The room entries that the relay keeps itself, under number keys.
namespace RoomKeys {
inline constexpr std::int32_t Open = 253;
inline constexpr std::int32_t Visible = 254;
inline constexpr std::int32_t MaxPlayers = 255;
} // namespace RoomKeys

/// Sets or adds one entry. A null value removes it.
void SetProperty(RealtimeProperties& properties, const RealtimeValue& key, RealtimeValue value);
const RealtimeValue* FindProperty(const RealtimeProperties& properties, const RealtimeValue& key);

/// A frame that breaks the format or its bounds.
class MalformedFrame : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Bounds that both ends hold to.
namespace RealtimeLimits {
inline constexpr std::size_t FrameBytes = 64 * 1024;
inline constexpr std::size_t TextBytes = 256;
inline constexpr std::size_t ValueBytes = 16 * 1024;
inline constexpr std::size_t ListItems = 64;
inline constexpr std::size_t Properties = 64;
inline constexpr int Depth = 4;
} // namespace RealtimeLimits

class RealtimeWriter {
public:
    void U8(std::uint8_t value) { _bytes.push_back(value); }
    void Bool(bool value) { U8(value ? 1 : 0); }
    void I32(std::int32_t value);
    void I64(std::int64_t value);
    void Count(std::size_t count);
    void Text(std::string_view text);
    void Blob(std::span<const std::uint8_t> bytes);
    void Value(const RealtimeValue& value);
    void Properties(const RealtimeProperties& properties);
    void Texts(const std::vector<std::string>& texts);

    const Bytes& Data() const { return _bytes; }
    Bytes Take() { return std::move(_bytes); }

private:
    Bytes _bytes;
};

/// Every read throws `MalformedFrame` past the end or past a bound.
class RealtimeReader {
public:
    explicit RealtimeReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::uint8_t U8();
    bool Bool();
    std::int32_t I32();
    std::int64_t I64();
    std::size_t Count(std::size_t limit);
    std::string Text(std::size_t limit = RealtimeLimits::TextBytes);
    Bytes Blob(std::size_t limit = RealtimeLimits::ValueBytes);
    RealtimeValue Value(int depth = 0);
    RealtimeProperties Properties();
    std::vector<std::string> Texts();
    /// Throws unless the whole frame was read.
    void End() const;

private:
    std::span<const std::uint8_t> Take(std::size_t count);

    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
};

} // namespace Engine
