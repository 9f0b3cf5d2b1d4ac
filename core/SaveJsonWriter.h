#pragma once
// Writes save records as one line of JSON straight into a string, keys in the order the records
// describe them, without building a document first. Floats are the shortest text that reads
// back to the same value (32-bit ones as 32-bit), always with a decimal ("7.0"), "." whatever
// the culture; dates in the save's ISO form; big numbers as {"m", "e"}.
//
// A record describes itself once, for the writer and the reader alike:
//   template <class V> void Describe(V& v, CropSave& s) { v.Field("Name", s.Name); v.Field("Amount", s.Amount); }
// with v.Derived(key, value) for a value written and never read, v.Legacy(key, fn) for an old
// key read and never written, and v.IndexedList(key, list) for a list of records whose
// positions mean something.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CountTable.h"
#include "core/HugeNumber.h"
#include "engine/time/DateTime.h"

class SaveJsonWriter {
public:
    explicit SaveJsonWriter(std::string& out) : _out(out) {}

    template <class R>
    static std::string WriteRoot(const R& record) {
        std::string text;
        text.reserve(4096);
        SaveJsonWriter w(text);
        w.WriteObject(record);
        return text;
    }

    template <class T>
    void Field(std::string_view key, const T& value) {
        Key(key);
        Write(value);
    }
    template <class T>
    void IndexedList(std::string_view key, const T& value) {
        Field(key, value);
    }
    template <class T>
    void Derived(std::string_view key, const T& value) {
        Field(key, value);
    }
    template <class F>
    void Legacy(std::string_view, F&&) {}

    void Write(bool value);
    void Write(int value);
    void Write(std::int64_t value);
    void Write(std::uint64_t value);
    void Write(float value);
    void Write(double value);
    void Write(std::string_view value);
    void Write(const std::string& value) { Write(std::string_view(value)); }
    void Write(const char* value) { Write(std::string_view(value)); }
    void Write(const std::optional<std::string>& value);
    void Write(const engine::DateTime& value);
    void Write(const HugeNumber& value);
    void Write(const CountTable& value);
    void WriteNull();

    template <class T>
    void Write(const std::vector<T>& list) {
        BeginArray();
        for (const auto& item : list) Write(item);
        EndArray();
    }
    template <class T, size_t N>
    void Write(const std::array<T, N>& list) {
        BeginArray();
        for (const auto& item : list) Write(item);
        EndArray();
    }
    template <class R>
    void Write(const std::shared_ptr<R>& record) {
        if (!record) WriteNull();
        else WriteObject(*record);
    }
    template <class R>
    void WriteObject(const R& record) {
        BeginObject();
        Describe(*this, const_cast<R&>(record));  // describing never changes the record
        EndObject();
    }

private:
    void Key(std::string_view key);
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Separate() {
        if (_needComma) _out += ',';
    }
    void AppendString(std::string_view text);

    std::string& _out;
    bool _needComma = false;
};
