#pragma once
// Reads save records from JSON text into records made with their new-record values: each key
// present sets its member, missing keys keep the new values, unknown keys are ignored. Within
// valid JSON nothing fails the read: a value of the wrong type, or a number beyond the range of
// any number, keeps the member's value with a warning, a null record reads as a new record and
// a null list as an empty one, a null element of a list is dropped (of a list whose positions
// count, IndexedList, it becomes a new record in its place), and a fixed array keeps its own
// values where the file's is shorter. Old keys (Legacy) are applied after every other key of
// their record.
//
// The parser behind it is simdjson; its nodes stay opaque here so this header is light.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CountTable.h"
#include "core/HugeNumber.h"
#include "engine/time/DateTime.h"

// A value in the parsed document (valid while the reader that made it reads).
struct JsonNode {
    alignas(8) unsigned char raw[16];
};

enum class JsonNodeKind { Null, Bool, Int, UInt, Double, String, Array, Object };

class SaveJsonReader {
public:
    using LegacyApply = std::function<void(SaveJsonReader&, JsonNode)>;

    // Parses `text` (a UTF-8 byte-order mark is skipped) and reads its root object into `record`.
    // False, with `error` set and the record as it was, when the text is not a JSON object.
    template <class R>
    static bool ReadRoot(std::string_view text, R& record, std::string& error) {
        JsonNode root;
        if (!Parse(text, root, error)) return false;
        SaveJsonReader reader;
        reader.ReadObject(root, record);
        return true;
    }

    // ReadRoot for a save file, whose root records our writer always writes whole: false also
    // when the root is empty, when its record `recordKey` is missing or not an object, or when
    // a key is written twice in the root or in that record.
    template <class R>
    static bool ReadSaveRoot(std::string_view text, R& record, std::string_view recordKey, std::string& error,
                             int* warnings = nullptr) {
        JsonNode root;
        if (!Parse(text, root, error) || !RootRecordsWhole(root, recordKey, error)) return false;
        SaveJsonReader reader;
        reader.ReadObject(root, record);
        if (warnings) *warnings = reader._warnings;
        return true;
    }

    template <class T>
    void Field(std::string_view key, T& member) {
        JsonNode node;
        if (!Find(_object, key, node)) return;
        _path.push_back({key, -1});
        Read(node, member);
        _path.pop_back();
    }
    // A list whose positions mean something (the index of a world record is the world's):
    // an element that is not a record becomes a new record in its place, with a warning.
    template <class R>
    void IndexedList(std::string_view key, std::vector<std::shared_ptr<R>>& member) {
        JsonNode node;
        if (!Find(_object, key, node)) return;
        _path.push_back({key, -1});
        ReadList(node, member, true);
        _path.pop_back();
    }
    template <class T>
    void Derived(std::string_view, const T&) {}
    void Legacy(std::string_view key, LegacyApply apply);

    void Read(JsonNode n, bool& out);
    void Read(JsonNode n, int& out);
    void Read(JsonNode n, std::int64_t& out);
    void Read(JsonNode n, std::uint64_t& out);
    void Read(JsonNode n, float& out);
    void Read(JsonNode n, double& out);
    void Read(JsonNode n, std::string& out);
    void Read(JsonNode n, std::optional<std::string>& out);
    void Read(JsonNode n, engine::DateTime& out);
    void Read(JsonNode n, HugeNumber& out);
    void Read(JsonNode n, CountTable& out);

    template <class R>
    void Read(JsonNode n, std::shared_ptr<R>& out) {
        const JsonNodeKind kind = KindOf(n);
        if (kind == JsonNodeKind::Null) {
            out = std::make_shared<R>();
            return;
        }
        if (kind != JsonNodeKind::Object) {
            WrongType(n, "an object");
            if (!out) out = std::make_shared<R>();
            return;
        }
        auto record = std::make_shared<R>();
        ReadObject(n, *record);
        out = std::move(record);
    }

    template <class T>
    void Read(JsonNode n, std::vector<T>& out) {
        ReadList(n, out, false);
    }

    template <class T, size_t N>
    void Read(JsonNode n, std::array<T, N>& out) {
        const JsonNodeKind kind = KindOf(n);
        if (kind == JsonNodeKind::Null) return;
        if (kind != JsonNodeKind::Array) {
            WrongType(n, "a list");
            return;
        }
        size_t index = 0;
        ForEachElement(n, [&](JsonNode element) {
            if (index < N) {
                _path.push_back({{}, static_cast<int>(index)});
                Read(element, out[index]);
                _path.pop_back();
            }
            ++index;
        });
        if (index > N) Warn(n, "holds " + std::to_string(index) + " entries where " + std::to_string(N) + " are kept");
    }

    template <class R>
    void ReadObject(JsonNode object, R& record) {
        const JsonNode outer = _object;
        std::vector<std::pair<JsonNode, LegacyApply>>* outerLegacy = _legacy;
        std::vector<std::pair<JsonNode, LegacyApply>> legacy;
        _object = object;
        _legacy = &legacy;
        Describe(*this, record);
        _object = outer;
        _legacy = outerLegacy;
        for (auto& [node, apply] : legacy) apply(*this, node);
    }

    // Primitives over the parsed document.
    static JsonNodeKind KindOf(JsonNode n);
    static bool Find(JsonNode object, std::string_view key, JsonNode& out);
    static size_t ArraySize(JsonNode array);

private:
    struct PathPart {
        std::string_view key;
        int index;
    };

    SaveJsonReader() = default;
    static bool Parse(std::string_view text, JsonNode& root, std::string& error);
    static bool RootRecordsWhole(JsonNode root, std::string_view recordKey, std::string& error);

    // A list: elements that cannot be read are dropped, or, with `keepPlaces` (records only),
    // become new records in their places.
    template <class T>
    void ReadList(JsonNode n, std::vector<T>& out, bool keepPlaces) {
        const JsonNodeKind kind = KindOf(n);
        if (kind == JsonNodeKind::Null) {
            out.clear();
            return;
        }
        if (kind != JsonNodeKind::Array) {
            WrongType(n, "a list");
            return;
        }
        std::vector<T> list;
        list.reserve(ArraySize(n));
        int index = 0;
        ForEachElement(n, [&](JsonNode element) {
            _path.push_back({{}, index++});
            if constexpr (requires { typename T::element_type; }) {
                if (keepPlaces && KindOf(element) != JsonNodeKind::Object) {
                    Warn(element, "is not a record; a new record takes its place");
                    list.push_back(std::make_shared<typename T::element_type>());
                    _path.pop_back();
                    return;
                }
            }
            if (KindOf(element) != JsonNodeKind::Null) {
                T item{};
                if (ReadElement(element, item)) list.push_back(std::move(item));
            }
            _path.pop_back();
        });
        out = std::move(list);
    }

    // A list element: records are made new, values read into their defaults; false drops it.
    template <class T>
    bool ReadElement(JsonNode element, T& item) {
        if constexpr (requires { typename T::element_type; }) {
            if (KindOf(element) != JsonNodeKind::Object) {
                WrongType(element, "an object");
                return false;
            }
            item = std::make_shared<typename T::element_type>();
            ReadObject(element, *item);
            return true;
        } else {
            return ReadValue(element, item);
        }
    }
    template <class T>
    bool ReadValue(JsonNode element, T& item) {
        const int before = _warnings;
        Read(element, item);
        return _warnings == before;
    }

    using ElementFn = void (*)(void* context, JsonNode element);
    static void ForEachElementImpl(JsonNode array, ElementFn fn, void* context);
    template <class F>
    static void ForEachElement(JsonNode array, F&& f) {
        ForEachElementImpl(
            array, [](void* context, JsonNode element) { (*static_cast<std::remove_reference_t<F>*>(context))(element); },
            &f);
    }

    void WrongType(JsonNode n, std::string_view expected);
    void Warn(JsonNode n, std::string_view what);
    std::string PathText() const;

    JsonNode _object{};
    std::vector<std::pair<JsonNode, LegacyApply>>* _legacy = nullptr;
    std::vector<PathPart> _path;
    int _warnings = 0;
};
