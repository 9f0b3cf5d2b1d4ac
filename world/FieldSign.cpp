#include "world/FieldSign.h"

#include "engine/scene/GameObject.h"
#include "ui/UIController.h"

void FieldSign::Destroy() { engine::Object::Destroy(gameObject()); }

FieldSign* FieldSign::Spawn(const engine::TemplateRef& prefab) {
    UIController* ui = UIController::Instance();
    engine::Transform* root = ui ? ui->SignRoot.Get() : nullptr;
    if (!prefab.IsSet() || !root) return nullptr;
    engine::GameObject* go = prefab.Instantiate(root);
    FieldSign* sign = go ? go->GetComponent<FieldSign>() : nullptr;
    if (!sign && go) engine::Object::Destroy(go);
    return sign;
}

void FieldSign::Remove(engine::Ref<FieldSign>& sign) {
    if (FieldSign* s = sign.Get()) s->Destroy();
    sign.Reset();
}
