#pragma once
// Resources by path under the content folder (data/), without extension, as the game names
// them ("Data/CarrotData", "Worlds/0", "Loc/loc_ChineseSimplified"). One shared instance a
// path and type: a crop definition's identity is what the inventory is keyed by.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/json/Json.h"

namespace engine {

class Resources {
public:
    // The content folder; defaults to Application::DataPath().
    static void SetRoot(std::string root);
    static const std::string& Root();

    // The file for a resource path: the path itself, or with one of the extensions tried in
    // order. Letter case must match unless `anyCase` is set (then the first match wins).
    static std::optional<std::string> FindFile(std::string_view path, const std::vector<std::string>& extensions,
                                               bool anyCase = false);
    static std::optional<std::string> LoadText(std::string_view path,
                                               const std::vector<std::string>& extensions = {".json", ".txt", ".xml"},
                                               bool anyCase = false);
    static std::optional<Json> LoadJson(std::string_view path);
    // Resource paths below a folder ("Worlds" -> "Worlds/0", ...), sorted.
    static std::vector<std::string> List(std::string_view folder, std::string_view extension = ".json");

    // Typed, shared loading: T must offer `static std::shared_ptr<T> LoadResource(std::string_view path)`,
    // or a loader is registered for it.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        std::shared_ptr<T> res;
        if (auto lit = Loaders().find(typeid(T)); lit != Loaders().end())
            res = std::static_pointer_cast<T>(lit->second(path));
        else if constexpr (requires { T::LoadResource(path); })
            res = T::LoadResource(path);
        if (res) cache.emplace(std::move(key), res);
        return res;
    }
    // Puts an instance under a path (content built in code, tests).
    template <typename T>
    static void Put(std::string_view path, std::shared_ptr<T> res) {
        Cache()[std::make_pair(std::type_index(typeid(T)), std::string(path))] = std::move(res);
    }
    using Loader = std::function<std::shared_ptr<void>(std::string_view path)>;
    template <typename T>
    static void RegisterLoader(Loader loader) {
        Loaders()[typeid(T)] = std::move(loader);
    }
    static void UnloadAll();

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<void>>& Cache();
    static std::map<std::type_index, Loader>& Loaders();
};

}  // namespace engine
