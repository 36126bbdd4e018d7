/*
 * Turns flights and backend answers into changes of one city's time record, and formats times as
 * text. ApplyFlight stores a flight, NeedsSubmit tells whether the best is worth sending, and
 * ApplyAnswer writes the outcome into the same record. What ties them together is submittedMs,
 * which keeps a time from being sent twice.
 */
#include "game/arena/LevelTimeRecords.h"

#include <fmt/format.h>

namespace Vostrelin {
namespace LevelTimeRecords {

bool IsReworked(const LevelTimeRecord& record, std::string_view layout) {
    return !record.layout.empty() && !layout.empty() && record.layout != layout;
}

bool ApplyFlight(LevelTimeRecord& record, int flightMs, std::string_view layout) {
    if (flightMs < 1) return false;
    // Compared before the layout is overwritten below; afterwards the two would be equal and old
    // times would survive the rework.
    if (IsReworked(record, layout)) record.bestMs = record.submittedMs = record.lastRank = 0;
    if (!layout.empty()) {
        record.layout = layout;
        // A known layout lifts the stale mark and clears the submitted time, so that a kept best
        // is sent again.
        if (std::exchange(record.stale, false)) record.submittedMs = 0;
    }
    if (record.bestMs > 0 && flightMs >= record.bestMs) return false;
    record.bestMs = flightMs;
    return true;
}

bool NeedsSubmit(const LevelTimeRecord& record) {
    return record.bestMs >= 1 && !record.stale && (record.submittedMs == 0 || record.bestMs < record.submittedMs);
}

void ApplyAnswer(LevelTimeRecord& record, int sentMs, bool ok, std::string_view error, std::optional<int> rank,
                 bool beyond, int sizeLimit) {
    if (ok) {
        record.submittedMs = sentMs;
        // A negative rank means slower than the board keeps: a limit of 100 is stored as -100,
        // while 0 means no rank.
        record.lastRank = beyond ? -std::abs(sizeLimit) : rank.value_or(0);
    } else if (error == ErrorImplausible) {
        record.submittedMs = record.bestMs; // held as sent, until a faster time is flown
    } else if (error == ErrorStaleLayout) {
        record.stale = true;
    }
}

bool HoldsConfirmed(const LevelTimeRecord& record, int sentMs, std::string_view layout) {
    return record.layout == layout && record.submittedMs > 0 && sentMs >= record.submittedMs;
}

bool ConfirmsNewRecord(bool ok, bool improved, std::optional<int> bestMs, int sentMs, int prevSubmittedMs) {
    return ok && sentMs >= 1 && (improved || bestMs == sentMs) && (prevSubmittedMs < 1 || sentMs < prevSubmittedMs);
}

bool IsLayoutRefusal(bool ok, std::string_view error) {
    return !ok && (error == ErrorStaleLayout || error == ErrorPendingLayout);
}

} // namespace LevelTimeRecords

namespace LevelTimeFormat {

std::string Seconds(int ms) {
    return fmt::format("{:.3f}", ms / 1000.0);
}

std::string Table(int ms) {
    return Seconds(ms) + "s";
}

std::string Sentence(int ms) {
    return Seconds(ms) + " sec";
}

} // namespace LevelTimeFormat
} // namespace Vostrelin
