#pragma once
// JSON save and load of records in the persistent data folder. Records that describe their
// keys (see SaveJsonWriter.h) go through the save's own writer and reader; any other type
// through its nlohmann to_json/from_json. File names are relative to the persistent data folder.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/SaveJsonReader.h"
#include "core/SaveJsonWriter.h"
#include "engine/json/Json.h"

template <class T>
concept DescribedRecord = requires(SaveJsonWriter& w, T& t) { Describe(w, t); };

enum class JsonLoadResult { Loaded, NotFound, Damaged };

class JSONUtils {
public:
    // Far more than the largest save a game reaches (a few hundred kilobytes): a larger file
    // is not read at all.
    static constexpr size_t MaxFileBytes = 16u << 20;

    // The file's full path in the persistent data folder.
    static std::string FullPath(std::string_view fileName);

    template <class T>
    static std::string ToJson(const T& obj) {
        if constexpr (DescribedRecord<T>) {
            return SaveJsonWriter::WriteRoot(obj);
        } else {
            engine::Json j = obj;
            return j.dump();
        }
    }

    // Writes the record into the file whole (see WriteText). False, with the error logged and
    // the old file kept, when it could not be written.
    template <class T>
    static bool SaveJson(const T& obj, std::string_view filePath, bool keepBackup = false) {
        return WriteText(filePath, ToJson(obj), keepBackup);
    }

    // Logs "JSON> Loading <file>". None when the file does not exist ("JSON> File not found
    // <file>") or cannot be read as the record; `result` says which, `error` what was wrong.
    template <class T>
    static std::shared_ptr<T> LoadJson(std::string_view filePath, JsonLoadResult* result = nullptr,
                                       std::string* error = nullptr) {
        std::string problem;
        auto text = ReadText(filePath, result);
        if (!text) return nullptr;
        auto record = Parse<T>(*text, problem);
        if (!record) {
            if (result) *result = JsonLoadResult::Damaged;
            if (error) *error = problem;
            else engine::Log::Warningf("Failed parsing json : {}", problem);
            return nullptr;
        }
        if (result) *result = JsonLoadResult::Loaded;
        return record;
    }

    // None, with the warning "Failed parsing json : <why>", when the text is not the record.
    template <class T>
    static std::shared_ptr<T> FromJson(std::string_view text) {
        std::string problem;
        auto record = Parse<T>(text, problem);
        if (!record) engine::Log::Warningf("Failed parsing json : {}", problem);
        return record;
    }

    // The save file's root record, refused as damaged (none, with `error` saying why) beyond
    // what Parse refuses: when its root records are not whole (SaveJsonReader::ReadSaveRoot),
    // and when it reads as a new game although its game record holds more than a new one, as
    // a game record that lost its worlds does. `warnings` counts what the reading warned of.
    template <class R>
    static std::shared_ptr<R> ParseSave(std::string_view text, std::string& error, int* warnings = nullptr) {
        auto record = std::make_shared<R>();
        if (!SaveJsonReader::ReadSaveRoot(text, *record, "GameSave", error, warnings)) return nullptr;
        using Game = typename decltype(record->GameSave)::element_type;
        if (record->GameSave->ReadsAsNewGame() &&
            SaveJsonWriter::WriteRoot(*record->GameSave) != SaveJsonWriter::WriteRoot(Game())) {
            error = "it reads as a new game, yet its game record holds more than a new one";
            return nullptr;
        }
        return record;
    }

    // FromJson of a text resource under the content folder.
    template <class T>
    static std::shared_ptr<T> LoadJsonAsset(std::string_view resourcePath) {
        auto text = LoadAssetText(resourcePath);
        if (!text) return nullptr;
        return FromJson<T>(*text);
    }

    template <class T>
    static std::shared_ptr<T> Parse(std::string_view text, std::string& error) {
        if constexpr (DescribedRecord<T>) {
            auto record = std::make_shared<T>();
            if (!SaveJsonReader::ReadRoot(text, *record, error)) return nullptr;
            return record;
        } else {
            if (!engine::JsonDepthWithin(text)) {
                error = "it nests deeper than " + std::to_string(engine::JsonMaxDepth) + " levels";
                return nullptr;
            }
            try {
                return std::make_shared<T>(engine::Json::parse(text.begin(), text.end()).template get<T>());
            } catch (const std::exception& ex) {
                error = ex.what();
                return nullptr;
            }
        }
    }

    // Replaces the file whole: a temporary file beside it, synced, renamed over it. With
    // `keepBackup` the previous file is kept as "<file>.bak" first, so one of the two always
    // holds a whole text; a file marked damaged is never kept so.
    static bool WriteText(std::string_view filePath, const std::string& text, bool keepBackup);
    // The file's text, with the loading and not-found lines logged; none when it is missing
    // (result NotFound), or unreadable, not a regular file or larger than MaxFileBytes
    // (result Damaged).
    static std::optional<std::string> ReadText(std::string_view filePath, JsonLoadResult* result);
    // A file that read as damaged and stays where it is (it could not be moved aside): until a
    // whole text is written over it, no write keeps it as the backup, so the backup that still
    // reads is never replaced by it.
    static void MarkDamaged(std::string_view filePath);

private:
    static std::optional<std::string> LoadAssetText(std::string_view resourcePath);
};
