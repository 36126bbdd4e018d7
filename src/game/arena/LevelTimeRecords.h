#pragma once

#include "game/saving/ProgressRecords.h"

namespace Vostrelin {

/// How flights and the backend's answers change a city's time record.
namespace LevelTimeRecords {

constexpr std::string_view ErrorImplausible = "implausible";
constexpr std::string_view ErrorStaleLayout = "stale_layout";
constexpr std::string_view ErrorPendingLayout = "pending_layout";

/// The record was flown on another course than `layout`.
bool IsReworked(const LevelTimeRecord& record, std::string_view layout);
/// True for a new best.
bool ApplyFlight(LevelTimeRecord& record, int flightMs, std::string_view layout);
bool NeedsSubmit(const LevelTimeRecord& record);
/// `beyond`: the time is slower than all `sizeLimit` that the board keeps.
void ApplyAnswer(LevelTimeRecord& record, int sentMs, bool ok, std::string_view error, std::optional<int> rank,
                 bool beyond, int sizeLimit);
/// The backend has accepted a time at least as good.
bool HoldsConfirmed(const LevelTimeRecord& record, int sentMs, std::string_view layout);
bool ConfirmsNewRecord(bool ok, bool improved, std::optional<int> bestMs, int sentMs, int prevSubmittedMs);
bool IsLayoutRefusal(bool ok, std::string_view error);

} // namespace LevelTimeRecords

namespace LevelTimeFormat {

/// "12.345", "12.345s" and "12.345 sec".
std::string Seconds(int ms);
std::string Table(int ms);
std::string Sentence(int ms);

} // namespace LevelTimeFormat
} // namespace Vostrelin
