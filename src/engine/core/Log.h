/*
 * Declares the log's levels, its entry type and the functions that write to it. The templates only
 * pack their arguments and hand them to `WriteFormatted`, which keeps the formatting itself out of
 * the header.
 */
#pragma once

#include <fmt/format.h>

#include <exception>
#include <string>
#include <string_view>

namespace Engine {

// Levels are compared by order, so they must stay in rising severity.
enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
};

/// "TypeName: message".
std::string DescribeException(const std::exception_ptr& error);
// Empty for a null pointer, as is `ExceptionMessage`.
std::string ExceptionTypeName(const std::exception_ptr& error);
std::string ExceptionMessage(const std::exception_ptr& error);

/// Lines go to the current runtime's `OnLog`; on a thread without a runtime, to the standard error stream.
namespace Log {

void Write(LogLevel level, std::string message);
void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    // The packed arguments only refer to the caller's values, so they must be used before this
    // call returns.
    WriteFormatted(LogLevel::Info, format, fmt::make_format_args(args...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    WriteFormatted(LogLevel::Warning, format, fmt::make_format_args(args...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    WriteFormatted(LogLevel::Error, format, fmt::make_format_args(args...));
}

void Exception(const std::exception& error);
// Unlike the overload above, this one skips cancellations.
void Exception(const std::exception_ptr& error);

} // namespace Log
} // namespace Engine
