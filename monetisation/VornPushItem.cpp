/*
 * Opens and closes the mini-video over the popup's content rectangle. Show makes an item current,
 * and the static calls reach that one to hide or reopen its ad.
 */
#include "monetisation/VornPushItem.h"

#include "monetisation/Vorn/ADManager.h"

namespace {
const char* const kMiniVideo = "mini_video";
}

void VornPushItem::Awake() { _instance = this; }

void VornPushItem::OnDestroy() {
    if (_instance == this) _instance.Reset();
    // Keeps the static calls from reaching a destroyed item.
    if (_current == this) _current.Reset();
}

void VornPushItem::Show() {
    if (isShowing) return;
    isShowing = true;
    _current = this;
    Open();
}

void VornPushItem::Close() {
    isShowing = false;
    _current.Reset();
    Vorn::ADManager::Instance()->CloseAd(kMiniVideo);
}

// Leaves isShowing and _current set, unlike Close, so that CheckShow can open the ad again.
void VornPushItem::Hide() { Vorn::ADManager::Instance()->CloseAd(kMiniVideo); }

void VornPushItem::CheckShow() {
    if (isShowing) Open();
}

void VornPushItem::Open() { Vorn::ADManager::Instance()->OpenYsAdWhenReady(content.Get(), kMiniVideo); }

void VornPushItem::ShowCurrentVornPushItem() {
    if (VornPushItem* item = _current.Get()) item->CheckShow();
}

void VornPushItem::HideCurrentVornPushItem() {
    if (VornPushItem* item = _current.Get()) item->Hide();
}
