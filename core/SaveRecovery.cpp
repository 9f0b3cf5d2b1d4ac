/*
 * Loads a save through the caller's parser, falling back to the backup beside it. The file is
 * tried first; if it is damaged it is renamed out of the way before the backup is parsed, and a
 * backup that parses is written back under the save's name. The result is true exactly when the
 * parser accepted one of the two texts.
 */
#include "core/SaveRecovery.h"

#include <filesystem>

#include "core/JSONUtils.h"
#include "engine/json/File.h"
#include "engine/log/Log.h"

using engine::Log;

namespace {
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }
}  // namespace

bool SaveRecovery::Load(std::string_view fileName, const Parser& parse) {
    JsonLoadResult result = JsonLoadResult::NotFound;
    std::string error;
    if (auto text = JSONUtils::ReadText(fileName, &result)) {
        if (parse(*text, error)) return true;
        Log::Warningf("Failed parsing json : {}", error);
        // Text that was read but refused by the parser counts as damaged, the same as damage found
        // while reading.
        result = JsonLoadResult::Damaged;
    }

    const std::string path = JSONUtils::FullPath(fileName);
    const std::string backup = path + ".bak";
    // Stays true when there was no damaged file to move, so a missing save is also written back
    // from its backup.
    bool movedAside = true;
    if (result == JsonLoadResult::Damaged) {
        if (auto aside = engine::MoveAside(path)) {
            Log::Warningf("JSON> {} is damaged; it is kept as {}", fileName, FileName(*aside));
        } else {
            movedAside = false;
            JSONUtils::MarkDamaged(fileName);
            Log::Errorf("JSON> {} is damaged and could not be moved aside", fileName);
        }
    }

    std::error_code ec;
    // symlink_status does not follow links, so a link with no target still counts as present and
    // goes on to the read below. With the error code passed, a failing status call does not throw.
    if (!std::filesystem::exists(std::filesystem::symlink_status(backup, ec))) {
        if (result == JsonLoadResult::Damaged) Log::Warningf("JSON> No backup of {}; starting a new save", fileName);
        return false;
    }
    std::string backupError;
    auto text = engine::ReadRegularFile(backup, JSONUtils::MaxFileBytes, &backupError);
    // Reading and parsing share backupError, so the last warning can give either reason.
    if (text && parse(*text, backupError)) {
        // The damaged file is never written over: with it still in place, play goes on from
        // the backup in memory only.
        if (!movedAside) {
            Log::Warningf("JSON> Playing from {}.bak", fileName);
        } else if (engine::WriteFileAtomic(path, *text)) {
            Log::Warningf("JSON> {} restored from {}.bak", fileName, fileName);
        } else {
            Log::Errorf("JSON> {} could not be restored; playing from {}.bak", fileName, fileName);
        }
        // True even if the write failed, because the parser already holds the record.
        return true;
    }
    Log::Warningf("JSON> {}.bak cannot be read either ({})", fileName, backupError);
    if (auto aside = engine::MoveAside(backup)) Log::Warningf("JSON> {}.bak is kept as {}", fileName, FileName(*aside));
    Log::Warningf("JSON> Starting a new save");
    return false;
}
