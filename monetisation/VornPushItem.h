#pragma once
// The rain popup's mini-video slot. It stays "showing" from the popup's opening to its
// button; a popup that covers it closes the ad meanwhile and opens it again when it goes.
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

class VornPushItem : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> content;  // where the mini-video goes (scene data)
    bool isShowing = false;

    static VornPushItem* instance() { return _instance.Get(); }
    static VornPushItem* currentVornPushItem() { return _current.Get(); }

    void Show();
    void Close();
    void Hide();
    void CheckShow();

    static void ShowCurrentVornPushItem();
    static void HideCurrentVornPushItem();

    void Awake() override;
    void OnDestroy() override;

private:
    void Open();

    static inline engine::Ref<VornPushItem> _instance;
    static inline engine::Ref<VornPushItem> _current;
};
