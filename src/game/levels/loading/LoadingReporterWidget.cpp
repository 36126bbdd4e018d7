/*
 * Shows downloaded and total megabytes as the tracker reports progress, and hides again when the
 * download completes. It starts hidden and appears with the first report that has a usable total.
 */
#include "game/levels/loading/LoadingReporterWidget.h"

#include "engine/core/Format.h"
#include "game/levels/loading/DownloadProgressTracker.h"

namespace Vostrelin {

REGISTER_COMPONENT(LoadingReporterWidget);

void LoadingReporterWidget::Describe(Fields& f) {
    f("_root", _root);
    f("_progressText", _progressText);
}

void LoadingReporterWidget::Construct() {
    _tracker->OnProgressChanged.Subscribe(this, &LoadingReporterWidget::UpdateProgress);
    _tracker->OnDownloadCompleted.Subscribe(this, &LoadingReporterWidget::Hide);
    Hide();
}

void LoadingReporterWidget::UpdateProgress(int64_t downloadedBytes, int64_t totalBytes) {
    // 1572864 of 3145728 bytes reads "1.50 Mb / 3.00 Mb".
    constexpr double BytesToMb = 1.0 / (1024 * 1024);
    // Without a total the widget stays as it was, hidden or with its last text.
    if (totalBytes < 1) return;
    if (!_root->IsActiveSelf()) {
        _progressText->GetNode().SetActive(false);
        _root->SetActive(true);
    }
    _progressText->GetNode().SetActive(true);
    _progressText->SetText(Format("{0:F2} Mb / {1:F2} Mb", downloadedBytes * BytesToMb, totalBytes * BytesToMb));
}

void LoadingReporterWidget::Hide() {
    _root->SetActive(false);
    _progressText->GetNode().SetActive(false);
}

} // namespace Vostrelin
