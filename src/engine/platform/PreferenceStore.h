#pragma once

#include "engine/platform/FileDescriptor.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// A map of texts kept as a journal: a snapshot, then one checksummed line for each change. A change costs one small
/// append, and a kill can only tear the last line, which is dropped. When the journal has grown, a new snapshot
/// replaces it atomically.
class PreferenceStore {
public:
    static constexpr std::string_view FileName = "preferences.journal";

    /// Locks the folder and reads the journal; an empty path keeps everything in memory. A damaged journal is copied
    /// to "preferences.journal.damaged-N" first, and its intact lines are kept.
    explicit PreferenceStore(const std::filesystem::path& folder);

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

private:
    using Values = std::map<std::string, std::string, std::less<>>;

    void Lock(const std::filesystem::path& folder);
    void Load();
    bool Replay(std::string_view journal);
    bool ReplayLine(std::string_view line);
    void SetAside(std::string_view journal) const;
    void WriteSnapshot(const Values& values);
    void Append(std::string_view line);
    void CompactWhenGrown();
    void Change(std::string_view key, std::optional<std::string_view> value);
    void RestoreBeforeBatch();

    Values _values;
    std::filesystem::path _path;
    FileDescriptor _lock;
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
};

} // namespace Engine
