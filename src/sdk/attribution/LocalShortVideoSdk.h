/*
 * Writes app events to a journal at once, without a batch or a consent check. Purchases and ad
 * revenue are passed on to `TrackEvent`, so they share its entry shape and differ by name. Events
 * are taken whether or not the task of `Initialize` has ended.
 */
#pragma once

#include "engine/async/Waits.h"
#include "sdk/EventJournal.h"
#include "sdk/attribution/IShortVideoSdk.h"

namespace Sdk {

/// Writes to "short_video_events.jsonl", but never the access token.
class LocalShortVideoSdk final : public IShortVideoSdk {
public:
    // The entry is written before the task is returned, so it precedes events tracked while the
    // caller still waits for the next frame.
    Engine::Task<> Initialize(const std::string& appId, const std::string& platformAppId, const std::string&) override {
        _journal.Append("initialize", {{"appId", appId}, {"platformAppId", platformAppId}});
        return Engine::NextFrame();
    }
    void Identify(const std::string& externalId) override { _journal.Append("identify", {{"id", externalId}}); }
    void TrackEvent(const std::string& name, const Engine::Json& properties, const std::string& eventId) override {
        _journal.Append("event", {{"name", name}, {"params", properties}, {"id", eventId}});
    }
    void TrackPurchase(double value, const std::string& currency, const std::string& contentId,
                       const std::string& contentType, const std::string& eventId) override {
        // A purchase of 4.99 in USD becomes an "event" entry named "Purchase", with 4.99 and USD
        // inside "params" and the event id beside them.
        TrackEvent("Purchase",
                   {{"value", value}, {"currency", currency}, {"content_id", contentId}, {"content_type", contentType}},
                   eventId);
    }
    void TrackAdRevenue(const Engine::Json& impression, const std::string& eventId) override {
        TrackEvent("ImpressionLevelAdRevenue", impression, eventId);
    }
    void Flush() override { _journal.Append("flush"); }
    /// It writes every event down as it comes, for no tester.
    std::string GetTestEventCode() const override { return {}; }

private:
    EventJournal _journal{"short_video_events.jsonl"};
};

} // namespace Sdk
