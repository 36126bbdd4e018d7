#pragma once

#include "game/common/ads/RvRestoreInfo.h"

namespace Vostrelin {

/// A file that exists only while a full-screen ad is on screen, so that the next launch knows if this one died there.
class AdInProgressMarker {
public:
    static constexpr char FileName[] = "ad_in_progress.json";
    static constexpr char FormatRewarded[] = "rv";
    static constexpr char FormatInterstitial[] = "fs";

    struct Record {
        std::string LaunchId;
        int Pid = 0;
        std::string Format;
        std::string Placement;
        int64_t StartedUtcMs = 0;
        std::string AppVersion;
        RvRestoreInfo Restore;
        bool Rewarded = false;
        int64_t RewardedUtcMs = 0;

        bool IsRestorable() const { return Format == FormatRewarded && Rewarded && !Restore.Kind.empty(); }
        void Describe(Fields& f);
    };

    AdInProgressMarker();

    /// Reads what an earlier launch left, once, and removes it unless it holds a reward still to restore.
    void Initialize();
    const std::optional<Record>& Previous();
    bool HasRestorable() { return Previous() && Previous()->IsRestorable() && !_taken; }
    /// At most once in a run. The record stays on disk until `ForgetRestored`, once the reward is applied: a kill
    /// before then leaves it to the launch after.
    std::optional<Record> TakeRestorable();
    void ForgetRestored();

    void Begin(std::string format, std::string placement, std::optional<RvRestoreInfo> restore = {});
    void MarkRewarded();
    void End();

    /// For developers, one shot: the next video marked rewarded ends the app as soon as the file records it.
    bool KillOnNextReward = false;

private:
    void Write() const;
    void RemoveFile() const;

    std::string _launchId;
    std::optional<Record> _previous;
    std::optional<Record> _current;
    bool _loaded = false;
    bool _taken = false;
};

} // namespace Vostrelin
