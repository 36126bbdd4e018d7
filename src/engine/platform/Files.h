#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Whole-file input and output. Failures are thrown as `std::system_error`, with the path in the message.
namespace Engine::Files {

/// A file in the running game's data folder. A game that was given no such folder gets a temporary one.
std::filesystem::path DataPath(std::string_view name);

/// Nothing when there is no such file.
std::optional<std::string> Read(const std::filesystem::path& path);
/// Replaces the file in one step, creating its folder: after a crash, a power cut or a failure it holds the old bytes
/// or the new, and once it has returned, the new ones (a folder that the disk cannot sync is logged). A device or a
/// pipe of that name is written into, and stays where it is.
void Write(const std::filesystem::path& path, std::string_view bytes);
/// Where `Write` puts the new bytes before they replace the file.
std::filesystem::path DraftPath(const std::filesystem::path& path);
/// Adds to the end of the file, creating it and its folder.
void Append(const std::filesystem::path& path, std::string_view bytes);

/// Makes a program's data folder, and says which one cannot be written and why, before anything is kept there: throws
/// a `std::runtime_error` that tells the user to give `program` another one with --data-dir.
void PrepareDataFolder(const std::filesystem::path& folder, std::string_view program);

/// Throws what `errno` says: "Cannot <action> <path>: <reason>".
[[noreturn]] void ThrowError(std::string_view action, const std::filesystem::path& path);

/// A new, empty folder that is removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace Engine::Files
