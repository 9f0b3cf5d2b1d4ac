/*
 * Handles the file side of saving and loading: it resolves names in the persistent data folder,
 * replaces files whole and reads them under a size limit. MarkDamaged and WriteText share a set of
 * full paths that lives as long as the process.
 */
#include "core/JSONUtils.h"

#include <filesystem>
#include <set>

#include "engine/json/File.h"
#include "engine/loop/Application.h"
#include "engine/res/Resources.h"

std::string JSONUtils::FullPath(std::string_view fileName) {
    return (std::filesystem::path(engine::Application::PersistentDataPath()) / std::string(fileName)).string();
}

namespace {
std::set<std::string>& DamagedInPlace() {
    static std::set<std::string> paths;
    return paths;
}
}  // namespace

void JSONUtils::MarkDamaged(std::string_view filePath) { DamagedInPlace().insert(FullPath(filePath)); }

bool JSONUtils::WriteText(std::string_view filePath, const std::string& text, bool keepBackup) {
    const std::string path = FullPath(filePath);
    const bool damaged = DamagedInPlace().count(path) > 0;
    if (keepBackup && damaged) engine::Log::Warningf("JSON> {} read as damaged: it is not kept as the backup", path);
    if (engine::WriteFileAtomic(path, text, keepBackup && !damaged ? path + ".bak" : std::string())) {
        // The mark goes only after a successful write; after a failed one the damaged file is
        // still in place and must not become the backup next time.
        DamagedInPlace().erase(path);
        return true;
    }
    engine::Log::Errorf("JSON> Could not write {}; the previous file is kept", path);
    return false;
}

std::optional<std::string> JSONUtils::ReadText(std::string_view filePath, JsonLoadResult* result) {
    engine::Log::Infof("JSON> Loading {}", filePath);
    const std::string path = FullPath(filePath);
    std::error_code ec;
    // The status is taken without following links, so a link with a missing target goes on to the
    // read instead of counting as not found.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        engine::Log::Infof("JSON> File not found {}", filePath);
        if (result) *result = JsonLoadResult::NotFound;
        return std::nullopt;
    }
    std::string why;
    auto text = engine::ReadRegularFile(path, MaxFileBytes, &why);
    if (!text) {
        engine::Log::Warningf("JSON> Could not read {}: {}", path, why);
        if (result) *result = JsonLoadResult::Damaged;
    }
    // On success the result is left unset here, because LoadJson reports Loaded only once the text
    // has parsed.
    return text;
}

std::optional<std::string> JSONUtils::LoadAssetText(std::string_view resourcePath) {
    auto text = engine::Resources::LoadText(resourcePath, {".json", ".txt"});
    if (!text) engine::Log::Warningf("JSON> No text resource {}", resourcePath);
    return text;
}
