#pragma once
// Stored preferences: keys to integers, floats and texts, kept in one JSON file in the
// persistent data folder and written atomically on Save (and when the application quits).
#include <string>

namespace engine {

class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store now; answers false when the write failed (the old file stays).
    static bool Save();

    // The file behind the store. Defaults to "prefs.json" in the persistent data folder,
    // opened on first use. A damaged file is moved aside and an empty store used.
    static void Open(const std::string& path);
    static const std::string& Path();
    // Drops what is in memory; the next use reads the file again (a restart, in tests).
    static void Close();
    // Saves on application quit. Once.
    static void Install();
};

}  // namespace engine
