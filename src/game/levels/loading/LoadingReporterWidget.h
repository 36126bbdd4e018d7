#pragma once

#include "engine/ui/Text.h"
#include "game/common/Game.h"

namespace Vostrelin {

class DownloadProgressTracker;

/// Shows the megabytes of a content download while it runs.
class LoadingReporterWidget : public Component {
public:
    void UpdateProgress(int64_t downloadedBytes, int64_t totalBytes);
    void Hide();
    void Describe(Fields& f) override;

private:
    void Construct() override;

    Ref<Node> _root;
    Ref<Text> _progressText;
    Injected<DownloadProgressTracker> _tracker{*this};
};

} // namespace Vostrelin
