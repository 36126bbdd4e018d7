/*
 * Mirrors a map of texts in a journal on disk. Loading replays the journal into the map and
 * rewrites it as a fresh snapshot if it is absent or damaged. Outside a batch a change is appended
 * and synced before it enters the map, so a refused write leaves the map as it was. Within a batch
 * the map changes at once, the old values are kept aside, and the outermost commit writes one line
 * or puts everything back. `_intactBytes` ties these paths together: it says where the next append
 * belongs and when to compact.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

// The file is a header line with the snapshot's length (so that a file cut short is noticed), then lines of
// "CHECKSUM<tab>key<tab>value", or "CHECKSUM<tab>key" for a removal. A batch is one line,
// "CHECKSUM<tab>%B<tab>key<tab>value<tab>key<tab>value...", where a value "%R" removes its key. Escaping turns every
// "%" of a key or value into "%25", so neither marker can be a stored text.

namespace Engine {
namespace {

// Must agree with the number in `Header`: `Replay` accepts that text alone, while
// `RefuseNewerFormat` compares with this.
constexpr long Format = 1;
constexpr std::string_view Header = "preferences 1 ";
constexpr std::string_view FormatName = "preferences ";
constexpr size_t GrowthBeforeCompaction = 2 * 1024 * 1024;
constexpr std::string_view BatchMarker = "%B";
constexpr std::string_view RemovedMarker = "%R";

/// 64-bit FNV-1a.
std::string Checksum(std::string_view text) {
    uint64_t hash = 0xCBF29CE484222325;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3;
    return fmt::format("{:016x}", hash);
}

// The percent sign goes first, or those that the tab and the line feed bring in would be escaped
// again.
std::string Escape(std::string_view text) {
    return Strings::Replace(Strings::Replace(Strings::Replace(text, "%", "%25"), "\t", "%09"), "\n", "%0A");
}

// Undoes `Escape` in reverse, the percent sign last: a stored "%2509" must come back as the text
// "%09", and undoing "%25" first would make it a tab.
std::string Unescape(std::string_view text) {
    return Strings::Replace(Strings::Replace(Strings::Replace(text, "%0A", "\n"), "%09", "\t"), "%25", "%");
}

// The sum covers the escaped text without the line feed, the same stretch that `ReplayLine` sums
// again.
std::string Checksummed(std::string_view change) {
    return fmt::format("{}\t{}\n", Checksum(change), change);
}

std::string Line(std::string_view key, std::optional<std::string_view> value) {
    return Checksummed(value ? Escape(key) + '\t' + Escape(*value) : Escape(key));
}

} // namespace

PreferenceStore::~PreferenceStore() = default;

PreferenceStore::PreferenceStore(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    _path = folder / FileName;
    // Locked before the journal is read, since `Load` may already replace the file.
    _lock = std::make_unique<DataFolderLock::ForStore>(folder);
    Load();
}

std::optional<std::string_view> PreferenceStore::Find(std::string_view key) const {
    const auto found = _values.find(key);
    if (found == _values.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : _values)
        keys.push_back(key);
    return keys;
}

void PreferenceStore::Set(std::string_view key, std::string_view value) {
    // An unchanged value costs no append. A missing key differs even from an empty text, so that
    // one is still written.
    if (Find(key) == value) return;
    if (InBatch()) return Change(key, value);
    Append(Line(key, value));
    _values[std::string(key)] = value;
    CompactWhenGrown();
}

void PreferenceStore::Remove(std::string_view key) {
    const auto found = _values.find(key);
    if (found == _values.end()) return;
    if (InBatch()) return Change(key, std::nullopt);
    Append(Line(key, std::nullopt));
    _values.erase(found);
}

void PreferenceStore::Clear() {
    if (InBatch()) throw std::logic_error("The preferences cannot be cleared within a batch.");
    // One empty snapshot stands for all the removals. If it throws, the map keeps its values; the
    // listeners are not told, as it bypasses `Append`.
    if (!_path.empty()) WriteSnapshot({});
    _values.clear();
}

void PreferenceStore::BeginBatch() {
    if (_batchDepth++ == 0) _batchAbandoned = false;
}

void PreferenceStore::CommitBatch() {
    if (!InBatch()) throw std::logic_error("No batch of preferences is open.");
    // An inner commit only counts down: its changes stay staged for the outermost one.
    if (--_batchDepth > 0) return;
    if (_batchAbandoned) {
        RestoreBeforeBatch();
        throw std::logic_error("A batch of preferences was committed after a batch within it was abandoned.");
    }
    std::string change(BatchMarker);
    // Changes are written in the order they were made, repeats included, so that a replay ends
    // with the last value. Setting a to 1 and removing b gives the fields "%B", "a", "1", "b",
    // "%R".
    for (const Staged& staged : _staged)
        change += fmt::format("\t{}\t{}", Escape(staged.key), staged.value ? Escape(*staged.value) : RemovedMarker);
    // A lone change needs no marker, as an ordinary line is already all or nothing.
    const bool single = _staged.size() == 1;
    try {
        if (single)
            Append(Line(_staged[0].key, _staged[0].value));
        else if (!_staged.empty())
            Append(Checksummed(change));
    } catch (...) {
        RestoreBeforeBatch();
        throw;
    }
    _staged.clear();
    _beforeBatch.clear();
    _undoBatch.clear();
    CompactWhenGrown();
}

void PreferenceStore::AbandonBatch() {
    if (!InBatch()) return;
    // The values kept aside date from before the outermost batch, so an inner one cannot be undone
    // alone: its changes stay visible until the outermost ends.
    if (--_batchDepth > 0) {
        _batchAbandoned = true;
        return;
    }
    RestoreBeforeBatch();
}

void PreferenceStore::OnBatchUndone(std::function<void()> undo) {
    if (InBatch()) _undoBatch.push_back(std::move(undo));
}

void PreferenceStore::Change(std::string_view key, std::optional<std::string_view> value) {
    // Only the first change of a key is recorded: if a is 1 and is set to 2, then 3, this keeps 1.
    // None means that the key was absent, and undoing erases it.
    if (!_beforeBatch.contains(key)) _beforeBatch.emplace(std::string(key), std::optional<std::string>(Find(key)));
    _staged.push_back({std::string(key), value ? std::optional<std::string>(*value) : std::nullopt});
    if (value)
        _values[std::string(key)] = *value;
    else
        _values.erase(std::string(key));
}

void PreferenceStore::RestoreBeforeBatch() {
    for (auto& [key, value] : _beforeBatch) {
        if (value)
            _values[key] = std::move(*value);
        else
            _values.erase(key);
    }
    _beforeBatch.clear();
    _staged.clear();
    // The batch is closed before the undo functions run, so a change that they make is written at
    // once, not staged.
    _batchDepth = 0;
    _batchAbandoned = false;
    // The owners read the values that were put back, newest first.
    for (auto undo = std::exchange(_undoBatch, {}); !undo.empty(); undo.pop_back())
        undo.back()();
}

bool PreferenceStore::MayWrite(std::string_view bytes, bool append) {
    if (_severed) return false;
    if (!_writeGate || _writeGate()) return true;
    // Set before the tearing, so that later writes are dropped even if that throws.
    _severed = true;
    LeaveTorn(bytes, append);
    return false;
}

void PreferenceStore::LeaveTorn(std::string_view bytes, bool append) const {
    // Without its last byte a line lacks its line feed, and a replay drops it: a 40-byte line with
    // `_tornBytes` at 100 leaves 39. The check for empty keeps the size from wrapping around.
    const std::string_view kept = bytes.substr(0, std::min(_tornBytes, bytes.empty() ? 0 : bytes.size() - 1));
    if (kept.empty()) return;
    const std::filesystem::path file = append ? _path : Files::DraftPath(_path);
    const FileDescriptor torn(open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? 0 : O_TRUNC), 0600));
    // An append is torn where the intact journal ends; a snapshot is torn in its draft, and the
    // journal stays whole.
    const off_t at = append ? static_cast<off_t>(_intactBytes) : 0;
    if (!torn || ftruncate(torn.Get(), at) != 0 || pwrite(torn.Get(), kept.data(), kept.size(), at) < 0)
        Files::ThrowError("tear", file);
}

void PreferenceStore::Load() {
    const auto journal = Files::Read(_path);
    // Comes before `Replay`, which would take a newer header for damage and have the file
    // replaced.
    if (journal) RefuseNewerFormat(*journal);
    if (journal && Replay(*journal)) {
        // Leaves out what follows the last line feed, so that the next append cuts it off.
        _intactBytes = journal->rfind('\n') + 1;
        _compactAtBytes = GrowthBeforeCompaction;
        return;
    }
    // If the copy fails, this throws before the snapshot can replace the damaged journal.
    if (journal) SetAside(*journal);
    WriteSnapshot(_values);
}

/// A newer game's journal is no damage: setting it aside would leave that game a fresh store.
void PreferenceStore::RefuseNewerFormat(std::string_view journal) const {
    if (!journal.starts_with(FormatName)) return;
    const std::string_view rest = journal.substr(FormatName.size());
    // "preferences 2 120" gives 2 and is refused. A number that does not parse is left for
    // `Replay` to judge.
    const auto format = Strings::ParseLong(rest.substr(0, rest.find(' ')));
    if (!format || *format <= Format) return;
    throw std::runtime_error(fmt::format("{} was written by a newer version of the game (format {}, where this one "
                                         "reads {}). It is left as it is: play on with that version.",
                                         _path.string(), *format, Format));
}

/// Applies every intact line. False when anything is wrong that a torn last append cannot explain.
bool PreferenceStore::Replay(std::string_view journal) {
    std::vector<std::string> lines = Strings::Split(journal, '\n');
    lines.pop_back(); // what follows the last line feed: nothing, or a torn append
    if (lines.empty()) return false;

    const std::string_view header = lines.front();
    const auto snapshotBytes =
        header.starts_with(Header) ? Strings::ParseLong(header.substr(Header.size())) : std::nullopt;
    // The remainder includes the header's own line feed, hence the strict comparison: an empty
    // snapshot has length 0 and 1 byte remaining. More is fine, as appended changes follow the
    // snapshot.
    bool intact = snapshotBytes && *snapshotBytes < std::ssize(journal) - std::ssize(header);
    // Does not stop at a bad line: `&=` still replays the rest, so intact lines after the damage
    // are recovered.
    for (size_t i = 1; i < lines.size(); ++i)
        intact &= ReplayLine(lines[i]);
    return intact;
}

bool PreferenceStore::ReplayLine(std::string_view line) {
    const std::vector<std::string> fields = Strings::Split(line, '\t');
    // Two fields prove that a tab follows the checksum, so `substr` stays within the line.
    if (fields.size() < 2 || fields[0] != Checksum(line.substr(fields[0].size() + 1))) return false;
    if (fields[1] == BatchMarker) {
        // Checksum, marker and pairs make an even count; an odd one is turned down before any pair
        // is applied.
        if (fields.size() % 2 != 0) return false;
        for (size_t i = 2; i < fields.size(); i += 2) {
            if (fields[i + 1] == RemovedMarker)
                _values.erase(Unescape(fields[i]));
            else
                _values[Unescape(fields[i])] = Unescape(fields[i + 1]);
        }
        return true;
    }
    if (fields.size() == 2)
        _values.erase(Unescape(fields[1]));
    else
        _values[Unescape(fields[1])] = Unescape(fields[2]);
    return true;
}

std::string PreferenceStore::UnusedCopyPath(std::string_view suffix) const {
    int number = 0;
    std::string copy;
    do
        copy = fmt::format("{}{}.damaged-{}", _path.string(), suffix, ++number);
    while (std::filesystem::exists(copy));
    return copy;
}

std::string PreferenceStore::SetAsideValue(std::string_view key, std::string_view text) const {
    if (_path.empty()) return {};
    std::string name = "." + std::string(key);
    // A slash in a key would point into another folder. "ui/volume" becomes ".ui_volume", and the
    // number added to the name keeps it apart from a copy for "ui_volume".
    std::ranges::replace_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.'; }, '_');
    const std::string copy = UnusedCopyPath(name);
    try {
        Files::Write(copy, text);
        return copy;
    } catch (const std::exception& error) {
        Log::Warning("[Preferences] The damaged value of '{}' could not be set aside: {}", key, error.what());
        return {};
    }
}

void PreferenceStore::SetAside(std::string_view journal) const {
    const std::string copy = UnusedCopyPath("");
    Files::Write(copy, journal);
    Log::Warning("[Preferences] The store is damaged. It was set aside as {}; {} values were recovered.", copy,
                 _values.size());
}

void PreferenceStore::WriteSnapshot(const Values& values) {
    std::string lines;
    for (const auto& [key, value] : values)
        lines += Line(key, value);
    const std::string snapshot = fmt::format("{}{}\n{}", Header, lines.size(), lines);
    if (!MayWrite(snapshot, false)) return;
    Files::Write(_path, snapshot);
    // The open descriptor belongs to the file just replaced; appends through it would miss the new
    // journal.
    _journal = {};
    _intactBytes = snapshot.size();
    // Counted from the snapshot's size, so that a large store is not rewritten at each change: one
    // of 5 MiB waits until 7 MiB.
    _compactAtBytes = _intactBytes + GrowthBeforeCompaction;
}

void PreferenceStore::AppendLine(std::string_view line) {
    if (_path.empty() || !MayWrite(line, true)) return;
    // The journal is handed back only after a complete append: opening it again cuts off a torn one.
    FileDescriptor journal = std::move(_journal);
    if (!journal) {
        // Does not create the file, which `Load` has left in place. Cutting it to the intact
        // length first makes `O_APPEND` write right after the last whole line.
        journal = FileDescriptor(open(_path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
        if (!journal || ftruncate(journal.Get(), static_cast<off_t>(_intactBytes)) != 0)
            Files::ThrowError("write", _path);
    }
    // Synced, so that a change survives a power cut as well as a kill.
    if (!journal.WriteAll(line) || fdatasync(journal.Get()) != 0) Files::ThrowError("write", _path);
    _journal = std::move(journal);
    _intactBytes += line.size();
}

void PreferenceStore::Append(std::string_view line) {
    try {
        AppendLine(line);
    } catch (const std::system_error& error) {
        if (_refusalListener) _refusalListener(error);
        throw;
    }
    if (_acceptanceListener) _acceptanceListener();
}

void PreferenceStore::CompactWhenGrown() {
    // A store kept in memory stays at 0 for both, so it never writes a snapshot here.
    if (_intactBytes <= _compactAtBytes) return;
    try {
        WriteSnapshot(_values);
    } catch (const std::system_error& error) {
        // The change itself is in the journal, so nothing is lost.
        Log::Warning("[Preferences] The store was not compacted: {}", error.what());
        // Without a later threshold, each further change would try a whole snapshot again.
        _compactAtBytes = _intactBytes + GrowthBeforeCompaction;
    }
}

} // namespace Engine
