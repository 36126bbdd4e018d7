#pragma once

#include "engine/async/Waits.h"
#include "sdk/EventJournal.h"
#include "sdk/attribution/IShortVideoSdk.h"

namespace Sdk {

/// Writes to "short_video_events.jsonl", but never the access token.
class LocalShortVideoSdk final : public IShortVideoSdk {
public:
    Engine::Task<> Initialize(const std::string& appId, const std::string& platformAppId, const std::string&) override {
        _journal.Append("initialize", {{"appId", appId}, {"platformAppId", platformAppId}});
        return Engine::NextFrame();
    }
    void Identify(const std::string& externalId) override { _journal.Append("identify", {{"id", externalId}}); }
    void TrackEvent(const std::string& name, const Engine::Json& properties, const std::string& eventId) override {
        _journal.Append("event", {{"name", name}, {"params", properties}, {"id", eventId}});
    }
    void TrackAdRevenue(const Engine::Json& impression, const std::string& eventId) override {
        TrackEvent("ImpressionLevelAdRevenue", impression, eventId);
    }

private:
    EventJournal _journal{"short_video_events.jsonl"};
};

} // namespace Sdk
