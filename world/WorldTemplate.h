#pragma once
// The parsed file of a world ("Worlds/" + ID), shared by the descriptions that name it.
// Content built in code (tests, tools) is put under a path with engine::Resources::Put.
#include <memory>
#include <string_view>

#include "engine/json/Json.h"

struct WorldTemplate {
    engine::Json Node;

    static std::shared_ptr<WorldTemplate> LoadResource(std::string_view path);
};
