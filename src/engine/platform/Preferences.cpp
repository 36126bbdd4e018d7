/*
 * Keeps strings, integers and floats in one `PreferenceStore`, as texts that carry their type. The
 * free functions convert values and pass the rest on to the store, which they reach through a
 * system of the current runtime. `Batch` ties a batch of the store to a scope: the constructor
 * opens it, and the destructor abandons it unless `Commit` was called.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/Runtime.h"
#include "engine/core/Strings.h"
#include "engine/platform/PreferenceStore.h"

namespace Engine::Preferences {
namespace {

/// A stored value starts with the letter of its type.
enum class Type : char { String = 's', Int = 'i', Float = 'f' };

// Constructing the system locks the data folder and loads the journal, so errors from either
// surface there.
struct PreferenceSystem final : System {
    PreferenceStore store{Runtime::Current().Options().dataDir};
};

PreferenceStore& Store() {
    return GetSystem<PreferenceSystem>().store;
}

// A value of another type counts as missing: "i3" read as a float gives none, and the caller's
// fallback applies.
std::optional<std::string_view> Get(std::string_view key, Type type) {
    const auto value = Store().Find(key);
    if (!value || !value->starts_with(static_cast<char>(type))) return std::nullopt;
    return value->substr(1);
}

template <class T>
void Set(std::string_view key, Type type, T value) {
    // The integer 3 becomes "i3", and an empty string "s", so it still differs from a missing key.
    Store().Set(key, fmt::format("{}{}", static_cast<char>(type), value));
}

} // namespace

void Open() {
    Store();
}

bool HasKey(std::string_view key) {
    // True for a value of whichever type, so a getter may still return its fallback.
    return Store().Find(key).has_value();
}
std::vector<std::string> Keys() {
    return Store().Keys();
}

std::string GetString(std::string_view key, std::string_view fallback) {
    // Copied, as the store's view lasts only until the next change.
    return std::string(Get(key, Type::String).value_or(fallback));
}

int GetInt(std::string_view key, int fallback) {
    const auto value = Get(key, Type::Int);
    return value ? Strings::ParseInt(*value).value_or(fallback) : fallback;
}

float GetFloat(std::string_view key, float fallback) {
    const auto value = Get(key, Type::Float);
    return value ? Strings::ParseFloat(*value).value_or(fallback) : fallback;
}

void SetString(std::string_view key, std::string_view value) {
    Set(key, Type::String, value);
}
void SetInt(std::string_view key, int value) {
    Set(key, Type::Int, value);
}
void SetFloat(std::string_view key, float value) {
    Set(key, Type::Float, value);
}

void DeleteKey(std::string_view key) {
    Store().Remove(key);
}
std::string SetAside(std::string_view key, std::string_view text) {
    return Store().SetAsideValue(key, text);
}
void DeleteAll() {
    // Throws while a batch is open.
    Store().Clear();
}

void OnWriteRefused(std::function<void(const std::system_error&)> listener) {
    Store().SetRefusalListener(std::move(listener));
}

void OnWriteAccepted(std::function<void()> listener) {
    Store().SetAcceptanceListener(std::move(listener));
}

void SetWriteGate(std::function<bool()> gate, size_t tornBytes) {
    Store().SetWriteGate(std::move(gate), tornBytes);
}

bool Batch::IsOpen() {
    return Store().InBatch();
}

void Batch::OnUndone(std::function<void()> undo) {
    Store().OnBatchUndone(std::move(undo));
}

Batch::Batch() {
    Store().BeginBatch();
}

Batch::~Batch() {
    if (_open) Store().AbandonBatch();
}

void Batch::Commit() {
    if (!_open) throw std::logic_error("A batch of preferences was committed twice.");
    // Cleared first, as the call closes this level even when it throws. Otherwise the destructor
    // of a committed inner batch would abandon the outer one.
    _open = false;
    Store().CommitBatch();
}

} // namespace Engine::Preferences
