/*
 * Turns resource paths into files under the content folder and holds the tables behind the typed
 * Load. FindFile checks a path and tries its candidates in order; LoadText and LoadJson read the
 * file it picks, while List goes from a folder back to resource paths. The root, cache and loaders
 * are function-local statics, created on first use and shared by all callers.
 */
#include "engine/res/Resources.h"

#include <algorithm>
#include <filesystem>

#include "engine/json/File.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/text/Ascii.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& RootRef() {
    static std::string root;
    return root;
}

// Walks the path one part at a time, matching each part without regard to case.
std::optional<fs::path> ResolveAnyCase(const fs::path& root, std::string_view rel) {
    fs::path cur = root;
    std::error_code ec;
    size_t start = 0;
    // "Data/Coin.png" gives "Data" (start becomes 5), then "Coin.png" (start becomes 14, past the
    // length of 13, which ends the loop).
    while (start <= rel.size()) {
        size_t slash = rel.find('/', start);
        std::string_view part = rel.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        start = slash == std::string_view::npos ? rel.size() + 1 : slash + 1;
        if (part.empty()) continue;
        // An exact name is taken first, so it beats a sibling differing in case and needs no
        // folder scan.
        if (fs::exists(cur / part, ec)) {
            cur /= part;
            continue;
        }
        bool found = false;
        // Directory order is unspecified, so among several names differing in case any may win. An
        // unreadable folder yields no entries and ends as not found.
        for (auto& entry : fs::directory_iterator(cur, ec)) {
            if (EqualsIgnoreCaseAscii(entry.path().filename().string(), part)) {
                cur = entry.path();
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
    }
    return cur;
}

bool SafeRelative(std::string_view path) {
    // Resource paths stay inside the content folder.
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Whole parts are compared: "a/../b" is refused, "a..b" passes.
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}
}  // namespace

// Cache keys hold no root, so instances loaded earlier stay until UnloadAll.
void Resources::SetRoot(std::string root) { RootRef() = std::move(root); }
const std::string& Resources::Root() { return RootRef().empty() ? Application::DataPath() : RootRef(); }

std::optional<std::string> Resources::FindFile(std::string_view path, const std::vector<std::string>& extensions,
                                               bool anyCase) {
    if (!SafeRelative(path)) {
        Log::Warningf("Resource path refused: {}", path);
        return std::nullopt;
    }
    fs::path root(Root());
    std::error_code ec;
    std::vector<std::string> exts = extensions;
    // The empty extension makes the path as given the first candidate.
    exts.insert(exts.begin(), "");
    for (const auto& ext : exts) {
        std::string rel = std::string(path) + ext;
        fs::path p = root / rel;
        if (fs::is_regular_file(p, ec)) return p.string();
        // Both lookups run before the next extension, so an earlier extension in another case
        // beats a later one in exact case.
        if (anyCase)
            if (auto q = ResolveAnyCase(root, rel); q && fs::is_regular_file(*q, ec)) return q->string();
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path, const std::vector<std::string>& extensions,
                                               bool anyCase) {
    auto file = FindFile(path, extensions, anyCase);
    if (!file) return std::nullopt;
    return ReadTextFile(*file);
}

std::optional<Json> Resources::LoadJson(std::string_view path) {
    auto file = FindFile(path, {".json"});
    if (!file) return std::nullopt;
    // ParseJsonPadded relies on the padding requested here; keep the two calls paired.
    auto text = ReadTextFile(*file, JsonPadding);
    if (!text) return std::nullopt;
    return ParseJsonPadded(*text, *file);
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) {
    std::vector<std::string> out;
    if (!SafeRelative(folder)) return out;
    std::error_code ec;
    fs::path dir = fs::path(Root()) / folder;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        auto name = entry.path().filename().string();
        if (!extension.empty()) {
            // With ".json", "0.json" becomes "0", and a file named just ".json" is skipped because
            // nothing would remain.
            if (name.size() <= extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
                continue;
            name.resize(name.size() - extension.size());
        }
        out.push_back(std::string(folder) + "/" + name);
    }
    // Order is by character, not by number: "Worlds/10" comes before "Worlds/2".
    std::sort(out.begin(), out.end());
    return out;
}

// Holders keep their instances, but the next Load creates a new one that no longer matches them by
// identity. Registered loaders stay.
void Resources::UnloadAll() { Cache().clear(); }

std::map<Resources::Key, std::shared_ptr<void>>& Resources::Cache() {
    static std::map<Key, std::shared_ptr<void>> c;
    return c;
}
std::map<std::type_index, Resources::Loader>& Resources::Loaders() {
    static std::map<std::type_index, Loader> l;
    return l;
}

}  // namespace engine
