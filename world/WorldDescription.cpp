/*
 * Reads a world's JSON resource on first request and keeps it in the description; a failed load is
 * not remembered, so the next call tries again.
 */
#include "world/WorldDescription.h"

#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "world/WorldTemplate.h"

std::shared_ptr<WorldTemplate> WorldTemplate::LoadResource(std::string_view path) {
    auto doc = engine::Resources::LoadJson(path);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        engine::Log::Warningf("{}: a world must be a JSON object", path);
        return nullptr;
    }
    auto r = std::make_shared<WorldTemplate>();
    r->Node = std::move(*doc);
    return r;
}

const engine::Json* WorldDescription::Template() const {
    if (!_template) {
        auto res = engine::Resources::Load<WorldTemplate>(TemplatePath());
        if (!res) {
            engine::Log::Warningf("World '{}': no template at {}", ID, TemplatePath());
            return nullptr;
        }
        // Points at Node but shares ownership of the whole WorldTemplate, which therefore lives as
        // long as this pointer.
        _template = std::shared_ptr<const engine::Json>(res, &res->Node);
    }
    return _template.get();
}
