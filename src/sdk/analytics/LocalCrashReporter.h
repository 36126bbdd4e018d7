/*
 * Appends each log line and each survived exception to one journal as it comes, stamped with the
 * user id held at that moment, so entries made before `SetUserId` carry an empty id.
 */
#pragma once

#include "engine/core/Log.h"
#include "sdk/EventJournal.h"
#include "sdk/analytics/ICrashReporter.h"

namespace Sdk {

/// Writes to "crash_reports.jsonl".
class LocalCrashReporter final : public ICrashReporter {
public:
    void SetUserId(std::string userId) override { _userId = std::move(userId); }
    void Log(const std::string& line) override { _journal.Append("log", {{"userId", _userId}, {"line", line}}); }
    void LogException(const std::exception_ptr& error) override {
        _journal.Append("exception", {{"userId", _userId}, {"exception", Engine::DescribeException(error)}});
    }

private:
    EventJournal _journal{"crash_reports.jsonl"};
    std::string _userId;
};

} // namespace Sdk
