#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

/// The running game's key-value store. Every change is on disk when its call returns, so there is nothing to flush;
/// a change that cannot be written throws `std::system_error` and leaves the old value.
/// A game without a data folder keeps its preferences in memory.
namespace Engine::Preferences {

/// Opens the store now rather than at its first use. Throws when another game is running on the same data folder.
void Open();

bool HasKey(std::string_view key);
std::vector<std::string> Keys();

/// The fallback is returned for a key that is absent or holds another type.
std::string GetString(std::string_view key, std::string_view fallback = {});
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);

void SetString(std::string_view key, std::string_view value);
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);

void DeleteKey(std::string_view key);
/// See `PreferenceStore::SetAsideValue`: keeps a damaged record's text beside the store and returns where.
std::string SetAside(std::string_view key, std::string_view text);
void DeleteAll();

/// Told of every change that the disk refused, before it is thrown.
void OnWriteRefused(std::function<void(const std::system_error&)> listener);
/// Told of every change that reached the disk, as it lands: a listener may not save.
void OnWriteAccepted(std::function<void()> listener);
/// See `PreferenceStore::SetWriteGate`; for tools that kill the game at every write.
void SetWriteGate(std::function<bool()> gate, size_t tornBytes = 0);

/// Makes the changes within its life land together, as one append that a kill leaves whole or not at all:
///
///     Preferences::Batch batch;
///     currency.Spend(price);   // each saves its record, which is staged
///     upgrades.LevelUp(card);
///     batch.Commit();          // both are on disk, or it threw and neither is
///
/// A batch destroyed uncommitted (an exception passed) puts every value back, as does a commit that the disk refuses;
/// then the functions given to `OnUndone` run, newest first, so that the records held in memory follow. Batches nest,
/// and the outermost writes. Never hold one across a wait, or another flow's saves join it.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void Commit();

    static bool IsOpen();
    /// While a batch is open, runs `undo` if its values are put back. Does nothing outside a batch.
    static void OnUndone(std::function<void()> undo);

private:
    bool _open = true;
};

} // namespace Engine::Preferences
