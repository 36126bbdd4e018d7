#pragma once

#include "engine/platform/FileDescriptor.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace Engine {

/// Keeps other processes off a data folder for as long as anyone in this one holds it. The lock goes with the
/// process, so a game that was killed leaves none behind.
class DataFolderLock {
public:
    /// Makes the folder, and shares the hold that this process already has on it. Throws, naming the folder, when
    /// another process holds it: another `holder` (a game, a server) is said to run on it.
    static std::shared_ptr<const DataFolderLock> Hold(const std::filesystem::path& folder,
                                                      std::string_view holder = "game");

    /// The hold of the one store that writes in the folder: a second store is refused as another game is, also in
    /// this process.
    class ForStore {
    public:
        explicit ForStore(const std::filesystem::path& folder);
        ~ForStore();
        ForStore(const ForStore&) = delete;
        ForStore& operator=(const ForStore&) = delete;

    private:
        std::shared_ptr<const DataFolderLock> _folder;
    };

    DataFolderLock(FileDescriptor folder, std::filesystem::path path)
        : _descriptor(std::move(folder)), _path(std::move(path)) {}

private:
    [[noreturn]] void RefuseAsTaken(std::string_view holder = "game") const;

    FileDescriptor _descriptor;
    std::filesystem::path _path;
    mutable bool _storeOpen = false; ///< under the registry's mutex
};

} // namespace Engine
