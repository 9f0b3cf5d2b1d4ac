/*
 * Builds crop definitions from JSON. LoadResource fetches the document and gives null when it is
 * absent or not an object; otherwise FromJson starts from a default CropData and reads the fields
 * over it one by one. Bad values there do not fail the load: the crop is returned in any case,
 * some of them with a warning.
 */
#include "world/CropData.h"

#include "engine/json/MathJson.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"

std::shared_ptr<CropData> CropData::FromJson(const engine::Json& j, std::string_view where) {
    auto c = std::make_shared<CropData>();
    std::string ctx(where);
    int type = static_cast<int>(c->CropType);
    // Read as a plain int and checked before the cast, so a number outside 0 to 3, say 7, keeps
    // the default instead of becoming an enum value with no name.
    if (engine::JsonRead(j, "CropType", type, ctx) && type >= 0 && type <= 3) c->CropType = static_cast<::CropType>(type);
    engine::JsonRead(j, "cropName", c->cropName, ctx);
    engine::JsonRead(j, "TrackingName", c->TrackingName, ctx);
    engine::JsonRead(j, "Icon", c->Icon, ctx);
    engine::JsonRead(j, "OutlinedIcon", c->OutlinedIcon, ctx);
    engine::JsonRead(j, "Prefabs", c->Prefabs, ctx);
    engine::JsonRead(j, "DestroyFX", c->DestroyFX, ctx);
    std::vector<float> timers;
    if (engine::JsonRead(j, "Timers", timers, ctx)) {
        if (timers.size() != 3) engine::Log::Warningf("{}: Timers needs 3 entries, has {}", ctx, timers.size());
        // Copies at most three: a list of two leaves the third timer at its default, and the extra
        // entries of a list of five are ignored.
        for (size_t i = 0; i < 3 && i < timers.size(); ++i) c->Timers[i] = timers[i];
    }
    engine::JsonRead(j, "Drop", c->Drop, ctx);
    engine::JsonRead(j, "DropAmount", c->DropAmount, ctx);
    engine::JsonRead(j, "DropSpriteScale", c->DropSpriteScale, ctx);
    engine::JsonRead(j, "UpgradeBarColor", c->UpgradeBarColor, ctx);
    engine::JsonRead(j, "HasSpriteVersion", c->HasSpriteVersion, ctx);
    engine::JsonRead(j, "SpriteDrop", c->SpriteDrop, ctx);
    engine::JsonRead(j, "DropValue", c->DropValue, ctx);
    engine::JsonRead(j, "DropGenericTime", c->DropGenericTime, ctx);
    engine::JsonRead(j, "LevelExtraValue", c->LevelExtraValue, ctx);
    int tool = static_cast<int>(c->HarvestingTool);
    // The same guard as for CropType, here with 0 to 2 as the accepted range.
    if (engine::JsonRead(j, "HarvestingTool", tool, ctx) && tool >= 0 && tool <= 2)
        c->HarvestingTool = static_cast<::HarvestingTool>(tool);
    // Kept as written for the world validator to report; a harvest then gives Min.
    if (c->DropAmount.Max < c->DropAmount.Min) engine::Log::Warningf("{}: DropAmount has Max below Min", ctx);
    return c;
}

std::shared_ptr<CropData> CropData::LoadResource(std::string_view path) {
    auto doc = engine::Resources::LoadJson(path);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        engine::Log::Warningf("{}: a crop definition must be a JSON object", path);
        return nullptr;
    }
    // The path serves as the context that begins FromJson's warnings, so a message points to its
    // file.
    return FromJson(*doc, path);
}
