/*
 * Turns messages and exceptions into log entries, which all pass through `Write`. It prints those
 * at or above a threshold to the standard error stream and, if the thread has a current runtime,
 * raises `OnLog` whatever that threshold is.
 */
#include "engine/core/Log.h"

#include "engine/async/Cancellation.h"
#include "engine/core/LogHush.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScopeExit.h"

#include <cstdio>

namespace Engine {
namespace {

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    case LogLevel::Exception: return "exception: ";
    }
    return "";
}

struct ExceptionText {
    std::string type;
    std::string message;
};

ExceptionText TextOf(const std::exception_ptr& error) {
    // A null pointer gives an empty type and message; rethrowing it would not be allowed.
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        // `typeid` on a reference to a polymorphic class yields the thrown type, not
        // std::exception.
        return {TypeName(typeid(failure)), failure.what()};
    } catch (const Cancelled&) {
        return {"Cancelled", "The operation was cancelled."};
    } catch (...) {
        return {"Unknown", "An unknown exception was thrown."};
    }
}

// A count rather than a flag, so nested hushes last until the outermost ends. Being per thread, it
// leaves other threads audible.
thread_local int hushes = 0;

} // namespace

std::string DescribeException(const std::exception_ptr& error) {
    const ExceptionText text = TextOf(error);
    return text.type + ": " + text.message;
}

std::string ExceptionTypeName(const std::exception_ptr& error) {
    return TextOf(error).type;
}

std::string ExceptionMessage(const std::exception_ptr& error) {
    return TextOf(error).message;
}

// Call this only while an exception is being handled: a bare `throw` with none ends the program.
// Cancellations are swallowed.
void LogCurrentException() {
    try {
        throw;
    } catch (const Cancelled&) {
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

Log::Hush::Hush() {
    ++hushes;
}

Log::Hush::~Hush() {
    --hushes;
}

void Log::Write(LogLevel level, std::string message) {
    // A hushed entry reaches neither the error stream nor `OnLog`; errors and exceptions still
    // pass.
    if (hushes > 0 && level < LogLevel::Error) return;
    Runtime* runtime = Runtime::TryCurrent();
    if (level >= (runtime ? runtime->Options().printLevel : LogLevel::Warning))
        std::fprintf(stderr, "%s%s\n", Prefix(level), message.c_str());
    // The message is moved away here, so printing has to come first.
    if (runtime) runtime->OnLog.Raise({level, std::move(message)});
}

void Log::WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    Write(level, fmt::vformat(format, args));
}

void Log::Exception(const std::exception& error) {
    Write(LogLevel::Exception, TypeName(typeid(error)) + ": " + error.what());
}

void Log::Exception(const std::exception_ptr& error) {
    // A cancellation is how an owner stops a flow, not a failure of it.
    if (error && IsCancellation(error)) return;
    Write(LogLevel::Exception, DescribeException(error));
}

} // namespace Engine
