/*
 * Builds a full save out of an old file that holds just the game record. The sources are tried
 * from newest progress to oldest: the save itself, its backup, then the old file. A true result
 * means the new save was written.
 */
#include "core/LegacySave.h"

#include <filesystem>

#include "core/FarmSave.h"
#include "core/GenericGameSave.h"
#include "core/JSONUtils.h"
#include "core/SaveRecovery.h"
#include "engine/log/Log.h"

bool LegacySave::ConvertIfNeeded(std::string_view saveFile, std::string_view legacyFile) {
    std::error_code ec;
    const std::string path = JSONUtils::FullPath(saveFile);
    if (std::filesystem::exists(path, ec)) return false;
    // A lost save with a backup is the newer progress: recover it rather than the old file.
    if (std::filesystem::exists(path + ".bak", ec)) {
        // The backup counts only if it parses as a whole root, not merely as readable JSON.
        const bool recovered = SaveRecovery::Load(saveFile, [](const std::string& text, std::string& error) {
            return JSONUtils::ParseSave<GenericGameSave<FarmSave>>(text, error) != nullptr;
        });
        if (recovered) return false;
    }
    // Also reached when a backup exists but could not be recovered.
    if (!std::filesystem::exists(JSONUtils::FullPath(legacyFile), ec)) return false;

    JsonLoadResult result;
    std::string error;
    auto farm = JSONUtils::LoadJson<FarmSave>(legacyFile, &result, &error);
    if (!farm) {
        engine::Log::Warningf("JSON> {} cannot be read ({}); it is left as it is", legacyFile, error);
        return false;
    }
    GenericGameSave<FarmSave> root;
    root.SoundActive = true;
    root.MusicActive = true;
    root.GameSave = std::move(farm);
    if (!JSONUtils::SaveJson(root, saveFile, true)) return false;
    engine::Log::Infof("JSON> {} converted into {}", legacyFile, saveFile);
    return true;
}
