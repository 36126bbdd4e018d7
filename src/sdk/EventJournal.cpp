/*
 * Appends each call to a file as a line of JSON; the file's size is checked once, in the
 * constructor.
 */
#include "sdk/EventJournal.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace Sdk {

using namespace Engine;

EventJournal::EventJournal(std::string_view fileName) : _path(Files::DataPath(fileName)) {
    constexpr uintmax_t MaxBytes = 4 * 1024 * 1024;
    std::error_code absent;
    // For a missing file, file_size returns the largest possible number, which passes the size
    // test, so the error code has to be tested as well.
    if (std::filesystem::file_size(_path, absent) > MaxBytes && !absent)
        std::filesystem::rename(_path, _path.string() + ".old", absent);
}

void EventJournal::Append(std::string_view call, const Json& arguments) const {
    Json line = {{"time", DateTime::UtcNow().ToString("s")}, {"call", call}};
    line.update(arguments);
    try {
        Files::Append(_path, DumpJson(line) + '\n');
    } catch (const std::system_error& error) {
        Log::Warning("[EventJournal] {}", error.what());
    }
}

} // namespace Sdk
