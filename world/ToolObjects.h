#pragma once
// The scene objects of one field tool inside a skin; a human shows exactly those of its tool.
#include <vector>

#include "engine/reflect/RecordCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"

struct ToolObjects {
    std::vector<engine::Ref<engine::GameObject>> Objs;
};

template <>
struct engine::FieldCodec<ToolObjects, void> : engine::RecordFieldCodec<ToolObjects> {
    static const auto& Form() {
        static const RecordCodec form("ToolObjects", "the objects of one tool", RecordField{"Objs", &ToolObjects::Objs});
        return form;
    }
};
