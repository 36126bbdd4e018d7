#pragma once

#include "engine/core/Strings.h"
#include "game/race/protocol/MultiplayerMessages.h"

#include <algorithm>
#include <bit>
#include <cmath>

/// The little-endian fields of the race messages and room data, for their codecs alone.
namespace Vostrelin::MultiplayerMessages {

// What a peer may send: beyond these, a value can only be a fault or an attack.
inline constexpr float MaxCoordinate = 1e6f;
inline constexpr float MaxRoundSeconds = 24 * 3600;
inline constexpr int64_t MaxServerMs = 10'000'000'000'000; // about three centuries either side of the epoch
inline constexpr int64_t MaxFlightMs = 24 * 3600 * 1000;
inline constexpr float MaxRotationSlack = 1e-3f;
/// Rounds are counted one by one from 0, and a new host counts on from the last it heard: a round a second would take
/// three decades to reach it, and counting on from it stays far from overflowing.
inline constexpr int32_t MaxRoundId = 1'000'000'000;

/// Builds one message or value.
class ProtocolWriter {
public:
    ProtocolWriter() { _bytes.reserve(64); }
    explicit ProtocolWriter(MultiplayerMessageType type) : ProtocolWriter() { U8(static_cast<uint8_t>(type)); }
    void U8(uint8_t value) { _bytes.push_back(value); }
    void Bool(bool value) { U8(value ? 1 : 0); }
    void I16(int value) { Little(static_cast<uint16_t>(value), 2); }
    void I32(int32_t value) { Little(static_cast<uint32_t>(value), 4); }
    void I64(int64_t value) { Little(static_cast<uint64_t>(value), 8); }
    void F32(float value) { Little(std::bit_cast<uint32_t>(value), 4); }
    void Text(std::string_view text) {
        for (size_t length = text.size();; length >>= 7) {
            U8(static_cast<uint8_t>((length & 0x7F) | (length > 0x7F ? 0x80 : 0)));
            if (length <= 0x7F) break;
        }
        _bytes.insert(_bytes.end(), text.begin(), text.end());
    }
    void Vector(Engine::Vector3 value) {
        F32(value.x);
        F32(value.y);
        F32(value.z);
    }
    void Rotation(Engine::Quaternion value) {
        F32(value.x);
        F32(value.y);
        F32(value.z);
        F32(value.w);
    }
    void Pose(const GhostPose& pose) {
        F32(pose.Time);
        Vector(pose.Position);
        Rotation(pose.Rotation);
        Vector(pose.Velocity);
        Bool(pose.Flying);
    }
    /// Writes the list's size, at most 255, and returns it.
    template <class List>
    int Count(const List& list) {
        const int count = std::min(static_cast<int>(list.size()), MaxListCount);
        U8(static_cast<uint8_t>(count));
        return count;
    }
    Engine::Bytes Take() { return std::move(_bytes); }

private:
    void Little(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            U8(static_cast<uint8_t>(value >> (8 * i)));
    }
    Engine::Bytes _bytes;
};

/// Thrown by a read that runs out of bytes or meets a value out of its range.
struct ProtocolRefused {};

class ProtocolReader {
public:
    explicit ProtocolReader(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    bool HasMore() const { return _at < _bytes.size(); }
    size_t Remaining() const { return _bytes.size() - _at; }
    uint8_t U8() {
        if (!HasMore()) throw ProtocolRefused();
        return _bytes[_at++];
    }
    bool Bool() { return U8() != 0; }
    int I16() { return static_cast<int16_t>(Little(2)); }
    int32_t I32() { return static_cast<int32_t>(Little(4)); }
    int64_t I64() { return static_cast<int64_t>(Little(8)); }
    float F32() {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(Little(4)));
        if (!std::isfinite(value)) throw ProtocolRefused();
        return value;
    }
    float Within(float low, float high) {
        const float value = F32();
        if (value < low || value > high) throw ProtocolRefused();
        return value;
    }
    int64_t ServerMs() { return InRange(I64(), -MaxServerMs, MaxServerMs); }
    int64_t FlightMs() { return InRange(I64(), int64_t{0}, MaxFlightMs); }
    int32_t RoundId() { return InRange(I32(), 0, MaxRoundId); }
    template <class T>
    static T InRange(T value, T low, T high) {
        if (value < low || value > high) throw ProtocolRefused();
        return value;
    }
    std::string Text() {
        size_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) throw ProtocolRefused(); // more than five bytes
            const uint8_t byte = U8();
            length |= size_t{byte & 0x7Fu} << shift;
            if (!(byte & 0x80)) break;
        }
        if (length > Remaining()) throw ProtocolRefused();
        const std::string_view raw(reinterpret_cast<const char*>(_bytes.data() + _at), length);
        _at += length;
        return Engine::Strings::Encode(Engine::Strings::Decode(raw)); // malformed bytes become U+FFFD
    }
    std::optional<std::string> Look() {
        std::string look = Text();
        if (look.empty()) return std::nullopt;
        return look;
    }
    Engine::Vector3 Vector() {
        const float x = Within(-MaxCoordinate, MaxCoordinate), y = Within(-MaxCoordinate, MaxCoordinate),
                    z = Within(-MaxCoordinate, MaxCoordinate);
        return {x, y, z};
    }
    Engine::Quaternion Rotation() {
        const float x = F32(), y = F32(), z = F32(), w = F32();
        const Engine::Quaternion rotation(w, x, y, z);
        const float length = glm::length(rotation);
        if (length < 0.5f || length > 1.5f) throw ProtocolRefused(); // no rotation at all
        // A sender's rotation arrives bit for bit; only one far from unit length is scaled to it.
        return std::abs(length - 1) > MaxRotationSlack ? rotation / length : rotation;
    }
    GhostPose Pose() {
        GhostPose pose;
        pose.Time = Within(-MaxRoundSeconds, MaxRoundSeconds);
        pose.Position = Vector();
        pose.Rotation = Rotation();
        pose.Velocity = Vector();
        pose.Flying = Bool();
        return pose;
    }

private:
    uint64_t Little(int bytes) {
        if (Remaining() < static_cast<size_t>(bytes)) throw ProtocolRefused();
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= uint64_t{_bytes[_at++]} << (8 * i);
        return value;
    }

    std::span<const uint8_t> _bytes;
    size_t _at = 0;
};

} // namespace Vostrelin::MultiplayerMessages
