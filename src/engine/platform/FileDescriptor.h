#pragma once

#include <string_view>
#include <utility>

namespace Engine {

/// Owns an open file or socket.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : _descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}
    FileDescriptor& operator=(FileDescriptor other) noexcept {
        std::swap(_descriptor, other._descriptor);
        return *this;
    }
    ~FileDescriptor();

    explicit operator bool() const { return _descriptor >= 0; }
    int Get() const { return _descriptor; }

    /// False, with `errno` set, when not all of the bytes could be written.
    [[nodiscard]] bool WriteAll(std::string_view bytes) const;

private:
    int _descriptor = -1;
};

} // namespace Engine
