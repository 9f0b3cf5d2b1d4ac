/*
 * Keeps one process-wide JSON object of preferences in memory, filled from its file on first use.
 * Getters and setters reach it through Loaded(), which reads the file once; changes stay in memory
 * and raise the dirty flag until Save writes the whole object back. Open and Close return the
 * store to its unloaded state and drop unsaved changes, so the next access reads again.
 */
#include "engine/prefs/Prefs.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/json/File.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"

namespace engine {

namespace {
// Far more than the few keys and texts the game keeps.
constexpr size_t MaxFileBytes = 16u << 20;

struct Store {
    std::string path;
    bool loaded = false;
    bool dirty = false;
    Json values = Json::object();
};
Store& S() {
    static Store s;
    return s;
}

Store& Loaded() {
    auto& s = S();
    if (s.loaded) return s;
    // Set before the read, so a missing or damaged file is tried once and not again on each
    // access.
    s.loaded = true;
    s.values = Json::object();
    if (s.path.empty()) {
        const std::string& folder = Application::PersistentDataPath();
        s.path = (folder.empty() ? std::string(".") : folder) + "/prefs.json";
    }
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link goes on to the read below
    // instead of passing for a first run without a file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(s.path, ec))) return s;
    std::string why;
    auto text = ReadRegularFile(s.path, MaxFileBytes, &why);
    if (!text) Log::Warningf("Preferences file {} cannot be read: {}", s.path, why);
    std::optional<Json> doc = text ? ParseJson(*text, s.path) : std::nullopt;
    if (doc && doc->is_object()) {
        s.values = std::move(*doc);
        return s;
    }
    // Reached when the read failed, the text did not parse or its root is not an object. Once
    // moved away, the old content cannot be replaced by the next Save.
    auto aside = MoveAside(s.path);
    Log::Errorf("Preferences file {} is damaged; kept as {} and starting empty", s.path,
                aside ? *aside : std::string("(could not move it)"));
    return s;
}
}  // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    // A value of another type is not converted: a key stored by SetFloat gives the default here.
    if (it == v.end() || !it->is_number_integer()) return defaultValue;
    auto n = it->get<long long>();
    // The file may hold an integer too large for int, such as 3000000000; the check comes before
    // the cast so it gives the default, not a wrapped number.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(n);
}

void Prefs::SetInt(const std::string& key, int value) {
    auto& s = Loaded();
    s.values[key] = value;
    s.dirty = true;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_number_float()) return defaultValue;
    return it->get<float>();
}

void Prefs::SetFloat(const std::string& key, float value) {
    auto& s = Loaded();
    // JSON has no infinities; keep them as the largest float rather than lose the key.
    if (std::isnan(value)) value = 0;
    if (std::isinf(value)) value = value > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    s.values[key] = static_cast<double>(value);
    s.dirty = true;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    auto& s = Loaded();
    s.values[key] = value;
    s.dirty = true;
}

bool Prefs::HasKey(const std::string& key) { return Loaded().values.contains(key); }

void Prefs::DeleteKey(const std::string& key) {
    auto& s = Loaded();
    // Deleting an absent key changes nothing, so it does not cause a write on quit.
    if (s.values.erase(key) > 0) s.dirty = true;
}

void Prefs::DeleteAll() {
    auto& s = Loaded();
    s.values = Json::object();
    s.dirty = true;
}

bool Prefs::Save() {
    auto& s = Loaded();
    std::string text;
    try {
        // Invalid UTF-8 in a text is replaced while writing; the default handler would throw and
        // lose the whole save.
        text = s.values.dump(1, '\t', false, Json::error_handler_t::replace);
    } catch (const std::exception& ex) {
        Log::Errorf("Preferences could not be written: {}", ex.what());
        return false;
    }
    // The dirty flag survives a failed write, so the quit listener tries again.
    if (!WriteFileAtomic(s.path, text)) return false;
    s.dirty = false;
    return true;
}

void Prefs::Open(const std::string& path) {
    auto& s = S();
    s.path = path;
    s.loaded = false;
    s.dirty = false;
    s.values = Json::object();
}

const std::string& Prefs::Path() { return Loaded().path; }

void Prefs::Close() {
    auto& s = S();
    // The path stays as it was, so the next use reads the same file.
    s.loaded = false;
    s.dirty = false;
    s.values = Json::object();
}

void Prefs::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Application::AddQuitListener([] {
        // Asks S() and not Loaded(), so quitting without having used the store does not read the
        // file.
        if (S().loaded && S().dirty) Save();
    });
}

}  // namespace engine
