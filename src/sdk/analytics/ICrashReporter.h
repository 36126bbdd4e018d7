#pragma once

#include <exception>
#include <string>

namespace Sdk {

/// The crash-reporting vendor.
class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;

    virtual void SetUserId(std::string userId) = 0;
    /// A breadcrumb for the next report.
    virtual void Log(const std::string& line) = 0;
    /// A failure that the game survived.
    virtual void LogException(const std::exception_ptr& error) = 0;
};

} // namespace Sdk
