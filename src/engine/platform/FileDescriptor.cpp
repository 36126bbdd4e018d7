/*
 * Closes an owned descriptor and writes whole buffers despite short or interrupted writes.
 */
#include "engine/platform/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace Engine {

FileDescriptor::~FileDescriptor() {
    if (*this) close(_descriptor);
}

bool FileDescriptor::WriteAll(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t written = write(_descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        // If 3 of 10 bytes were written, the next pass sends the other 7.
        if (written > 0) bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace Engine
