/*
 * Builds JSON text by appending to the caller's string, with a single flag, _needComma, as the
 * whole of its state. Whatever starts a value or key calls Separate first, which puts the comma in
 * if something was finished before it at the same level. Finishing a value or closing a bracket
 * sets the flag; a key or an opening bracket clears it. No stack of levels is kept, so the caller
 * must pair each Begin with its End and follow each Key with one value.
 */
#include "core/SaveJsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Shortest round-trip text, with a decimal point when the text would read as an integer.
template <class F>
void AppendFloat(std::string& out, F value) {
    char buf[64];
    // The longest shortest-form double takes 24 characters, well within the buffer.
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), value);
    if (ec != std::errc()) {
        out += "0.0";
        return;
    }
    out.append(buf, end);
    // 7 comes out of to_chars as "7" and becomes "7.0"; 1e+20 is left alone, since its exponent
    // already marks it as a floating value.
    if (!std::memchr(buf, '.', static_cast<size_t>(end - buf)) && !std::memchr(buf, 'e', static_cast<size_t>(end - buf)))
        out += ".0";
}

template <class I>
void AppendInteger(std::string& out, I value) {
    // Room for any 64-bit value: the longest, such as -9223372036854775808, has 20 characters.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), value);
    out.append(buf, ec == std::errc() ? end : buf);
}

}  // namespace

void SaveJsonWriter::Key(std::string_view key) {
    Separate();
    AppendString(key);
    _out += ':';
    // The value belongs directly after the colon, so its own Separate must add nothing.
    _needComma = false;
}

void SaveJsonWriter::BeginObject() {
    Separate();
    _out += '{';
    _needComma = false;
}

void SaveJsonWriter::EndObject() {
    _out += '}';
    _needComma = true;
}

void SaveJsonWriter::BeginArray() {
    Separate();
    _out += '[';
    _needComma = false;
}

void SaveJsonWriter::EndArray() {
    _out += ']';
    _needComma = true;
}

void SaveJsonWriter::Write(bool value) {
    Separate();
    _out += value ? "true" : "false";
    _needComma = true;
}

void SaveJsonWriter::Write(int value) {
    Separate();
    AppendInteger(_out, value);
    _needComma = true;
}

void SaveJsonWriter::Write(std::int64_t value) {
    Separate();
    AppendInteger(_out, value);
    _needComma = true;
}

void SaveJsonWriter::Write(std::uint64_t value) {
    Separate();
    AppendInteger(_out, value);
    _needComma = true;
}

void SaveJsonWriter::Write(float value) {
    // JSON has no NaN or infinity, so null goes out instead. The test comes before Separate
    // because WriteNull places the comma itself.
    if (!std::isfinite(value)) return WriteNull();
    Separate();
    AppendFloat(_out, value);
    _needComma = true;
}

void SaveJsonWriter::Write(double value) {
    if (!std::isfinite(value)) return WriteNull();
    Separate();
    AppendFloat(_out, value);
    _needComma = true;
}

void SaveJsonWriter::Write(std::string_view value) {
    Separate();
    AppendString(value);
    _needComma = true;
}

void SaveJsonWriter::Write(const std::optional<std::string>& value) {
    if (!value) WriteNull();
    else Write(std::string_view(*value));
}

void SaveJsonWriter::Write(const engine::DateTime& value) {
    Separate();
    // The date skips AppendString, so its text must hold nothing that needs escaping.
    _out += '"';
    _out += value.ToIso8601();
    _out += '"';
    _needComma = true;
}

void SaveJsonWriter::Write(const HugeNumber& value) {
    BeginObject();
    Key("m");
    Write(value.mantis);
    Key("e");
    // The cast names one integer overload of Write exactly.
    Write(static_cast<std::uint64_t>(value.exponent));
    EndObject();
}

void SaveJsonWriter::Write(const CountTable& value) {
    BeginObject();
    for (const auto& [name, count] : value) {
        Key(name);
        Write(count);
    }
    EndObject();
}

void SaveJsonWriter::WriteNull() {
    Separate();
    _out += "null";
    _needComma = true;
}

void SaveJsonWriter::AppendString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    _out += '"';
    // Start of the run not yet copied. For a"b the quote at 1 copies a, writes the escape and
    // moves this to 2; the append after the loop copies b.
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, or UTF-8 bytes from 0x80 up could be negative and pass for control characters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        _out.append(text.substr(plain, i - plain));
        plain = i + 1;
        switch (c) {
            case '"': _out += "\\\""; break;
            case '\\': _out += "\\\\"; break;
            case '\n': _out += "\\n"; break;
            case '\r': _out += "\\r"; break;
            case '\t': _out += "\\t"; break;
            case '\b': _out += "\\b"; break;
            case '\f': _out += "\\f"; break;
            default:
                _out += "\\u00";
                _out += kHex[c >> 4];
                _out += kHex[c & 15];
        }
    }
    _out.append(text.substr(plain));
    _out += '"';
}
