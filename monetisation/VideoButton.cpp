#include "monetisation/VideoButton.h"

#include "monetisation/AnalysticController.h"

void VideoButton::OnClick_OpenVideoView() {
    AnalysticController::OnSelfWorldClick();
    if (ShowVideoView) ShowVideoView();
}
