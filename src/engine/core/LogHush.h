#pragma once

namespace Engine::Log {

/// While one stands, this thread's infos and warnings are dropped: for a read that only tries whether a text would
/// do, whose findings are told when the text is put to use.
class Hush {
public:
    Hush();
    ~Hush();
    Hush(const Hush&) = delete;
    Hush& operator=(const Hush&) = delete;
};

} // namespace Engine::Log
