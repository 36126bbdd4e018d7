#include "engine/platform/Files.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <system_error>

namespace Engine::Files {
namespace {

class DataFolder final : public System {
public:
    DataFolder() : _path(Runtime::Current().Options().dataDir) {
        if (_path.empty()) _path = _temporary.emplace().Path();
        std::filesystem::create_directories(_path);
    }

    const std::filesystem::path& Path() const { return _path; }

private:
    std::optional<TemporaryFolder> _temporary;
    std::filesystem::path _path;
};

FileDescriptor OpenForWriting(const std::filesystem::path& path, int mode) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    FileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | mode, S_IRUSR | S_IWUSR));
    if (!file) ThrowError("write", path);
    return file;
}

/// A rename is on the disk only once the folder that holds the name is: until then a power cut can bring the old file
/// back, a compacted journal's old lines with it. The new bytes are in place by now, and a caller told otherwise would
/// go on as if they were not, so a folder that cannot be synced is only logged.
void SyncFolderOf(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const FileDescriptor handle(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A file system that cannot sync a folder says so with EINVAL: there is nothing more to do.
    if (handle && (fsync(handle.Get()) == 0 || errno == EINVAL)) return;
    Log::Warning("[Files] The folder of {} could not be synced: {}", path.string(), std::strerror(errno));
}

} // namespace

std::filesystem::path DataPath(std::string_view name) {
    return GetSystem<DataFolder>().Path() / name;
}

std::optional<std::string> Read(const std::filesystem::path& path) {
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file && errno == ENOENT) return std::nullopt;
    if (!file) ThrowError("read", path);

    std::string bytes;
    std::array<char, 64 * 1024> chunk;
    while (const ssize_t count = read(file.Get(), chunk.data(), chunk.size())) {
        if (count > 0)
            bytes.append(chunk.data(), static_cast<size_t>(count));
        else if (errno != EINTR)
            ThrowError("read", path);
    }
    return bytes;
}

void Write(const std::filesystem::path& path, std::string_view bytes) {
    // A device or a pipe named as the file takes the bytes as they come: putting a file in its place would remove it.
    if (struct stat found{}; stat(path.c_str(), &found) == 0 && !S_ISREG(found.st_mode) && !S_ISDIR(found.st_mode)) {
        const FileDescriptor file(open(path.c_str(), O_WRONLY | O_CLOEXEC));
        if (!file || !file.WriteAll(bytes)) ThrowError("write", path);
        return;
    }
    const std::filesystem::path draft = DraftPath(path);
    const FileDescriptor file = OpenForWriting(draft, O_TRUNC);
    if (file.WriteAll(bytes) && fdatasync(file.Get()) == 0 && rename(draft.c_str(), path.c_str()) == 0) {
        SyncFolderOf(path);
        return;
    }

    const int reason = errno;
    unlink(draft.c_str());
    errno = reason;
    ThrowError("write", path);
}

std::filesystem::path DraftPath(const std::filesystem::path& path) {
    return path.string() + ".new";
}

void Append(const std::filesystem::path& path, std::string_view bytes) {
    const FileDescriptor file = OpenForWriting(path, O_APPEND);
    if (!file.WriteAll(bytes)) ThrowError("write", path);
}

void PrepareDataFolder(const std::filesystem::path& folder, std::string_view program) {
    const auto refuse = [&](std::string_view problem) {
        throw std::runtime_error(fmt::format("The data folder {} {}.\nGive the {} another with --data-dir.",
                                             folder.string(), problem, program));
    };
    std::error_code error;
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error))
        refuse("is a file, not a folder");
    std::filesystem::create_directories(folder, error);
    if (error) refuse("cannot be made: " + error.message());
    const std::filesystem::path probe = folder / ".write-test";
    const FileDescriptor file(open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!file) refuse(std::string("cannot be written: ") + std::strerror(errno));
    std::filesystem::remove(probe, error);
}

void ThrowError(std::string_view action, const std::filesystem::path& path) {
    const int reason = errno;
    throw std::system_error(reason, std::generic_category(), fmt::format("Cannot {} {}", action, path.string()));
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "snoutly-XXXXXX";
    if (!mkdtemp(pattern.data())) ThrowError("create", pattern);
    _path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

} // namespace Engine::Files
