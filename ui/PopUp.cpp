/*
 * Puts a popup on the shell's list when its object is enabled and takes it off when disabled, so
 * closing needs no more than deactivating the object.
 */
#include "ui/PopUp.h"

#include "engine/scene/GameObject.h"
#include "ui/IdleUI.h"

void PopUp::Close() {
    if (CanBeClosed()) gameObject()->SetActive(false);
}

void PopUp::OnEnable() {
    if (IdleUI* shell = IdleUI::Instance()) shell->RegisterPopup(this);
    transform()->SetAsLastSibling();
}

void PopUp::OnDisable() {
    if (IdleUI* shell = IdleUI::Instance()) shell->UnRegisterPopup(this);
}
