#pragma once

#include "engine/json/Json.h"

#include <filesystem>

namespace Sdk {

/// Where a stand-in puts what its vendor would upload: one JSON object a line, in the data folder.
class EventJournal {
public:
    /// A file that has grown large is first moved aside, over the previous such file.
    explicit EventJournal(std::string_view fileName);

    /// A line that cannot be written is lost with a warning; the game must not suffer for it.
    void Append(std::string_view call, const Engine::Json& arguments = Engine::Json::object()) const;

private:
    std::filesystem::path _path;
};

} // namespace Sdk
