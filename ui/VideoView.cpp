/*
 * Plays the preview of the world picked through WorldSelectorPictoNew and decides on closing
 * whether to travel. A tab's click stores its index in a shared static and raises OnSelectPicto,
 * which lands in RefreshUI. Closing reads the same static through Index, so the world previewed is
 * the one travelled to.
 */
#include "ui/VideoView.h"

#include "core/DeferredCalls.h"
#include "core/FarmSoundManager.h"
#include "engine/scene/GameObject.h"
#include "ui/WorldSelectorPicto.h"
#include "ui/WorldSelectorPictoNew.h"
#include "world/WorldController.h"

// With tab 2 chosen while world 0 is current this gives 2; with -1 stored it gives 0.
int VideoView::Index() {
    if (WorldSelectorPictoNew::CurrentSelectedIndex != -1) return WorldSelectorPictoNew::CurrentSelectedIndex;
    WorldController* worlds = WorldController::Instance();
    return worlds ? worlds->CurrentWorldIndex : 0;
}

void VideoView::Start() {
    if (engine::Button* close = closeBtn.Get())
        close->OnClick.AddListener([self = engine::Ref<VideoView>(this)] {
            if (VideoView* v = self.Get()) v->OnCloseBtnClick();
        });
    WorldSelectorPictoNew::OnSelectPicto.Subscribe(this, [this](int index) { RefreshUI(index); });
}

bool VideoView::IsShowing() const { return gameObject()->activeSelf(); }

void VideoView::Show() {
    // Each opening starts on the current world, so the close travels only to a world whose
    // preview was chosen in this opening.
    WorldSelectorPictoNew::CurrentSelectedIndex = -1;
    gameObject()->SetActive(true);
    WorldController* worlds = WorldController::Instance();
    RefreshUI(worlds ? worlds->CurrentWorldIndex : 0);
}

void VideoView::Hide() {
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->Stop();
    gameObject()->SetActive(false);
}

// The clip and title lists are checked separately, so a world missing from one still updates the
// other, and the missing part keeps what it showed before. The lock text goes by Index() and not
// by mapIndex: callers must have the selection set to match first, as the tabs and Show do.
void VideoView::RefreshUI(int mapIndex) {
    if (mapIndex < 0) return;
    const auto entry = static_cast<size_t>(mapIndex);
    if (engine::VideoPlayer* player = videoPlayer.Get(); player && entry < videoClips.size()) {
        player->clip = videoClips[entry];
        player->Play();
    }
    if (engine::Text* title = titleText.Get(); title && entry < titles.size()) title->SetText(titles[entry]);
    if (engine::Text* lock = unlockText.Get())
        lock->SetText(WorldSelectorPicto::IsWorldUnlocked(Index()) ? "已解锁" : "等待解锁");
}

void VideoView::OnCloseBtnClick() {
    const int index = Index();
    WorldController* worlds = WorldController::Instance();
    // A locked world or the current one simply closes the view.
    if (!worlds || !WorldSelectorPicto::IsWorldUnlocked(index) || index == worlds->CurrentWorldIndex) {
        Hide();
        return;
    }
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("PlaneShort", false, 1, 1);
    // The index is captured by value, so a later change of selection can't redirect the trip. The
    // travel goes ahead even if the view is gone by then.
    DeferredCalls::InvokeNextFrame(worlds, [self = engine::Ref<VideoView>(this), index] {
        if (VideoView* view = self.Get()) view->Hide();
        WorldSelectorPicto::TravelBehindFades(index);
    });
}
