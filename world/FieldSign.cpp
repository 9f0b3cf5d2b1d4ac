#include "world/FieldSign.h"

#include "engine/scene/GameObject.h"

void FieldSign::Destroy() { engine::Object::Destroy(gameObject()); }
