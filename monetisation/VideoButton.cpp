/*
 * Connects the button on the same object to the world-video view: a click is first reported to
 * analytics, then the view is shown.
 */
#include "monetisation/VideoButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "monetisation/AnalysticController.h"
#include "ui/MiniMapVideoManager.h"
#include "ui/VideoView.h"

void VideoButton::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->OnClick.AddListener([self = engine::Ref<VideoButton>(this)] {
            // The listener holds a Ref, not a bare pointer, because the button may outlive this
            // component.
            if (VideoButton* b = self.Get()) b->OnClick_OpenVideoView();
        });
}

void VideoButton::OnClick_OpenVideoView() {
    AnalysticController::OnSelfWorldClick();
    MiniMapVideoManager* videos = MiniMapVideoManager::instance();
    if (VideoView* view = videos ? videos->videoView.Get() : nullptr) view->Show();
}
