#pragma once

#include "engine/platform/DataFolderLock.h"
#include "engine/platform/FileDescriptor.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace Engine {

/// A map of texts kept as a journal: a snapshot, then one checksummed line for each change. A change costs one small
/// append, and a kill can only tear the last line, which is dropped. When the journal has grown, a new snapshot
/// replaces it atomically.
class PreferenceStore {
public:
    static constexpr std::string_view FileName = "preferences.journal";

    /// Locks the folder and reads the journal; an empty path keeps everything in memory. A damaged journal is copied
    /// to "preferences.journal.damaged-N" first, and its intact lines are kept. A journal of a newer format is
    /// refused, untouched, with an error that names it.
    explicit PreferenceStore(const std::filesystem::path& folder);
    ~PreferenceStore();

    /// Keeps a copy of a record's damaged text beside the journal, as "preferences.journal.KEY.damaged-N", and returns
    /// its path: empty when the store is kept in memory or the copy could not be written, which is logged.
    std::string SetAsideValue(std::string_view key, std::string_view text) const;

    /// Valid until the next change.
    std::optional<std::string_view> Find(std::string_view key) const;
    std::vector<std::string> Keys() const;

    /// These throw, and change nothing, when the disk refuses.
    void Set(std::string_view key, std::string_view value);
    void Remove(std::string_view key);
    /// Not within a batch.
    void Clear();

    /// While a batch is open, changes are seen at once but written only when the outermost batch commits, as one
    /// append: a kill leaves all of them or none. A commit that the disk refuses throws, and, like abandoning a batch,
    /// puts back every value from before it. Abandoning an inner batch abandons the whole.
    void BeginBatch();
    void CommitBatch();
    void AbandonBatch();
    bool InBatch() const { return _batchDepth > 0; }
    /// Runs `undo` after the open batch's values are put back, so that an owner can put back what it holds in memory.
    /// Forgotten when the batch commits. Outside a batch it does nothing.
    void OnBatchUndone(std::function<void()> undo);

    /// Asked before every write to the disk. Once it says no, that write and every later one are dropped as if they
    /// had succeeded: the disk stays as a kill at that moment leaves it. For tools that kill the game at every write.
    /// With `tornBytes`, the write that it refuses is cut there instead, as a kill in its middle leaves it: that many
    /// of its first bytes (all but its last, at most) reach the journal, or the draft that a snapshot replaces it by.
    void SetWriteGate(std::function<bool()> gate, size_t tornBytes = 0) {
        _writeGate = std::move(gate);
        _tornBytes = tornBytes;
    }
    /// Told of every change that the disk refused, before it is thrown.
    void SetRefusalListener(std::function<void(const std::system_error&)> listener) {
        _refusalListener = std::move(listener);
    }
    /// Told of every change that reached the disk.
    void SetAcceptanceListener(std::function<void()> listener) { _acceptanceListener = std::move(listener); }

private:
    using Values = std::map<std::string, std::string, std::less<>>;

    void Load();
    void RefuseNewerFormat(std::string_view journal) const;
    bool Replay(std::string_view journal);
    bool ReplayLine(std::string_view line);
    void SetAside(std::string_view journal) const;
    std::string UnusedCopyPath(std::string_view suffix) const;
    void WriteSnapshot(const Values& values);
    void Append(std::string_view line);
    void AppendLine(std::string_view line);
    void CompactWhenGrown();
    void Change(std::string_view key, std::optional<std::string_view> value);
    void RestoreBeforeBatch();
    bool MayWrite(std::string_view bytes, bool append);
    void LeaveTorn(std::string_view bytes, bool append) const;

    Values _values;
    std::filesystem::path _path;
    std::unique_ptr<DataFolderLock::ForStore> _lock;
    FileDescriptor _journal; // opened by the first append after a snapshot or a failure
    size_t _intactBytes = 0;
    size_t _compactAtBytes = 0;

    struct Staged {
        std::string key;
        std::optional<std::string> value; // none: removed
    };
    int _batchDepth = 0;
    bool _batchAbandoned = false;
    std::vector<Staged> _staged;
    std::map<std::string, std::optional<std::string>, std::less<>> _beforeBatch;
    std::vector<std::function<void()>> _undoBatch;
    std::function<bool()> _writeGate;
    size_t _tornBytes = 0;
    std::function<void(const std::system_error&)> _refusalListener;
    std::function<void()> _acceptanceListener;
    bool _severed = false;
};

} // namespace Engine
