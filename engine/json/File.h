#pragma once
// Whole-file reads and crash-safe writes.
#include <optional>
#include <string>

namespace engine {

std::optional<std::string> ReadTextFile(const std::string& path);
// The same, read once straight into a string that keeps at least `padding` zero bytes of its
// own memory past the text's end (what a parser that reads ahead needs, without a copy).
std::optional<std::string> ReadTextFile(const std::string& path, size_t padding);
bool FileExists(const std::string& path);

// The whole text of a file that must be a regular file of at most `maxBytes` (a link to one
// is followed). Anything else, a pipe or a device that would never end, or a file larger than
// the bound, answers none with `why` saying so, without reading it.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, std::string* why = nullptr);

// Writes beside the target, flushes and syncs, renames over it and syncs the folder, so
// the target always holds either the old or the new text. With `backupPath`, the previous
// file is first kept there (as a hard link or a copy), so one of the two is always whole.
// Answers false (with an error logged) and leaves the old file as it was when anything fails.
bool WriteFileAtomic(const std::string& path, const std::string& text, const std::string& backupPath = {});

// Moves a damaged file aside under a new name ("name.damaged-<n>", n one more than the newest
// kept so far) and answers that name. Of the copies kept aside this way only the newest
// `keep` stay, so files that are damaged again and again cannot fill the folder.
std::optional<std::string> MoveAside(const std::string& path, const std::string& tag = "damaged", int keep = 5);

}  // namespace engine
