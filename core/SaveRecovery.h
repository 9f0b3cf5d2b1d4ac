#pragma once
// Reading the save file so that a damaged one never stops the game: the damaged file is moved
// aside under a new name (never deleted), the backup kept beside it ("<file>.bak") is restored
// as the save when it reads, and otherwise the game starts a new record. The log says which.
#include <functional>
#include <string>
#include <string_view>

class SaveRecovery {
public:
    // Takes the text of a save; true when it is a whole save (and keeps what it read).
    using Parser = std::function<bool(const std::string& text, std::string& error)>;

    // True when `parse` accepted the file or its backup (the backup is then the file again);
    // false when there is nothing to load and a new record is due. A file that is missing
    // while its backup exists is recovered from the backup the same way.
    static bool Load(std::string_view fileName, const Parser& parse);
};
