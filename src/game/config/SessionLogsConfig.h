/*
 * A plain record whose member initialisers are the values in force until a document is read into
 * it through Describe.
 */
#pragma once

#include "engine/json/Fields.h"

namespace Vostrelin {

/// The record of "session_logs".
struct SessionLogsConfig {
    bool SessionLogsCanvasEnabled = true;
    int RequiredTapsCount = 12;
    bool MemoryProfilerEnabled = false;
    int MemoryProfilerSampleIntervalSec = 120;
    int MaxPayloadSizeMb = 3;
    int MaxLogFileSizeMb = 3;
    std::string UploadRequestUrl; ///< empty: "/get-upload-url" of the game's own server

    // Pairs each member with its name in the document. The strings are the contract with the
    // stored JSON, so renaming a member must leave its string alone, and a new member needs a line
    // here to be read.
    void Describe(Engine::Fields& f) {
        f("SessionLogsCanvasEnabled", SessionLogsCanvasEnabled);
        f("RequiredTapsCount", RequiredTapsCount);
        f("MemoryProfilerEnabled", MemoryProfilerEnabled);
        f("MemoryProfilerSampleIntervalSec", MemoryProfilerSampleIntervalSec);
        f("MaxPayloadSizeMb", MaxPayloadSizeMb);
        f("MaxLogFileSizeMb", MaxLogFileSizeMb);
        f("UploadRequestUrl", UploadRequestUrl);
    }
};

} // namespace Vostrelin
