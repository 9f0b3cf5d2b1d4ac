/*
 * Records which world previews were seen and plays them in the panel. ShowMiniMapVideo marks the
 * world in the preferences, then hands over to the panel, which picks clip and title, and hides
 * the origin ads until it closes.
 */
#include "ui/MiniMapVideoManager.h"

#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "monetisation/VornAdsManager.h"
#include "ui/MiniMapVideoPanel.h"

namespace {
std::string Key(int worldIndex) { return "HadShownMiniMapVideo" + std::to_string(worldIndex); }
}  // namespace

// The key's presence alone is the mark; the stored text is not read.
bool MiniMapVideoManager::HadShownMiniMapVideo(int worldIndex) { return engine::Prefs::HasKey(Key(worldIndex)); }

bool MiniMapVideoManager::HadAllShownMiniMapVideo() {
    return HadShownMiniMapVideo(1) && HadShownMiniMapVideo(2) && HadShownMiniMapVideo(3);
}

void MiniMapVideoManager::SaveMiniMapVideo(int worldIndex) {
    engine::Prefs::SetString(Key(worldIndex), "true");
    engine::Prefs::Save();
}

void MiniMapVideoManager::ShowMiniMapVideo(int worldIndex) {
    // Marked before the panel is looked up, so the world counts as seen even without one.
    SaveMiniMapVideo(worldIndex);
    if (MiniMapVideoPanel* panel = miniMapVideoPanel.Get()) panel->Show(worldIndex);
}

void MiniMapVideoPanel::Start() {
    if (engine::Button* close = closeBtn.Get())
        close->OnClick.AddListener([self = engine::Ref<MiniMapVideoPanel>(this)] {
            if (MiniMapVideoPanel* p = self.Get()) p->Close();
        });
}

bool MiniMapVideoPanel::IsShowing() const { return gameObject()->activeSelf(); }

void MiniMapVideoPanel::Show(int mapIndex) {
    // The first world has no preview: it is always reached.
    const int entry = mapIndex - 1;
    if (entry < 0) return;
    engine::VideoPlayer* player = videoPlayer.Get();
    // World 2 uses entry 1. An entry past the end of a list leaves the previous clip or title in
    // place.
    if (player && entry < static_cast<int>(videoClips.size())) player->clip = videoClips[static_cast<size_t>(entry)];
    if (engine::Text* title = titleText.Get(); title && entry < static_cast<int>(titles.size()))
        title->SetText(titles[static_cast<size_t>(entry)]);
    gameObject()->SetActive(true);
    if (player) player->Play();
    VornAdsManager::hideOriginAds();
}

// Also called when the map closes, which then hides the ads shown here.
void MiniMapVideoPanel::Close() {
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->Stop();
    gameObject()->SetActive(false);
    if (VornAdsManager* ads = VornAdsManager::instance()) ads->showOriginAds();
}
