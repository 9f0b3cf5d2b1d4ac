#pragma once
// Whole-file reads and crash-safe writes.
#include <optional>
#include <string>

namespace engine {

std::optional<std::string> ReadTextFile(const std::string& path);
bool FileExists(const std::string& path);

// Writes beside the target, flushes and syncs, renames over it and syncs the folder, so
// the target always holds either the old or the new text. With `backupPath`, the previous
// file is first kept there (as a hard link or a copy), so one of the two is always whole.
// Answers false (with an error logged) and leaves the old file as it was when anything fails.
bool WriteFileAtomic(const std::string& path, const std::string& text, const std::string& backupPath = {});

// Moves a damaged file aside under a new name ("name.damaged-<n>") and answers that name.
std::optional<std::string> MoveAside(const std::string& path, const std::string& tag = "damaged");

}  // namespace engine
