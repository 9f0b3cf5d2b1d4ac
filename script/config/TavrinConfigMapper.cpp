/*
 * Turns stored preference values into script lines and runs them, one for each binding, in the
 * order keys were first bound. Apply looks up the preference, BindingLine puts its value into the
 * expression as a literal, alias substitution rewrites the finished line, and a Script runs it in
 * the global context. A missing preference, an empty expression, a refused value or an exception
 * while running costs only that binding; the loop goes on, and AfterTavrinApply is called last.
 */
#include "script/config/TavrinConfigMapper.h"

#include <cctype>
#include <string_view>
#include <exception>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "script/config/ReflectionPatcher.h"
#include "script/interpreter/Script.h"
#include "script/interpreter/ScriptContext.h"

using engine::Log;

namespace {

std::string Upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for the negative values a plain char
    // can hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    const char* blanks = " \t\r\n\v\f";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

// A text as one string literal of the script language. Quotes are written as \u0022, so that
// no quote of the value counts as the end of the literal (nor confuses the alias rewrite).
std::string Quoted(const std::string& value) {
    std::string out = "\"";
    for (size_t i = 0; i < value.size(); ++i) {
        auto c = static_cast<unsigned char>(value[i]);
        if (c == '"') out += "\\u0022";
        else if (c == '\\') out += "\\\\";
        else if (c < 0x20 || c == 0x7F) out += fmt::format("\\u{:04X}", c);
        else if (c == 0xC2 && i + 1 < value.size() && static_cast<unsigned char>(value[i + 1]) == 0x85) {
            out += "\\u0085";  // a line break for the lexer
            ++i;
        } else if (c == 0xE2 && i + 2 < value.size() && static_cast<unsigned char>(value[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(value[i + 2]) == 0xA8 || static_cast<unsigned char>(value[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(value[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // With the loop's own increment this passes all three bytes of the separator.
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// One plain literal: a number (a sign, digits with an optional fraction and exponent, a type
// suffix) or a boolean. Nothing else may stand where the value goes unquoted.
bool IsPlainLiteral(const std::string& v) {
    // Exact lower case only: "True" is refused here, while the "B_" branch of BindingLine lowers
    // its value first.
    if (v == "true" || v == "false") return true;
    size_t i = 0, n = v.size();
    if (i < n && (v[i] == '-' || v[i] == '+')) ++i;
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(v[i]))) ++i, ++digits;
    if (i < n && v[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(v[i]))) ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while "-" and
    // "." fail.
    if (digits == 0) return false;
    if (i < n && (v[i] == 'e' || v[i] == 'E')) {
        ++i;
        if (i < n && (v[i] == '-' || v[i] == '+')) ++i;
        size_t exp = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(v[i]))) ++i, ++exp;
        if (exp == 0) return false;
    }
    // Two steps, so that a two-letter suffix such as "UL" fits.
    if (i < n && std::string_view("fFdDmMuUlL").find(v[i]) != std::string_view::npos) ++i;
    if (i < n && std::string_view("uUlL").find(v[i]) != std::string_view::npos) ++i;
    // The whole text must be used up: "1;f()" stops at i = 1 with n = 5 and is refused. Blanks are
    // not skipped, so " 5" is refused too.
    return i == n;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a value that itself contains "$val" is not
    // expanded again, which would never end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

TavrinConfigMapper::~TavrinConfigMapper() {
    // A mapper that a later Awake has replaced must not clear the pointer to its successor.
    if (_instance == this) _instance = nullptr;
}

void TavrinConfigMapper::Bind(const std::string& key, const std::string& expression) {
    for (auto& [k, e] : _expressions)
        if (k == key) {
            e = expression;
            return;
        }
    _expressions.emplace_back(key, expression);
}

std::optional<std::string> TavrinConfigMapper::BindingLine(const std::string& upperKey, const std::string& expression,
                                                           const std::string& value, std::string& why) {
    auto plain = [&](const std::string& v) -> std::optional<std::string> {
        if (IsPlainLiteral(v)) return v;
        why = "not a number or a boolean";
        return std::nullopt;
    };
    // The line runs as a list of statements: it is ended as one.
    auto ended = [](std::string line) {
        std::string_view t(line);
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
        // "x = 5" gains a semicolon; a line ending in ";" or "}" stays as it is. Trailing blanks
        // are looked past, not removed.
        if (t.empty() || (t.back() != ';' && t.back() != '}')) line += ";";
        return line;
    };
    // The key's prefix plays no part here: even an "S_" key needs "$val" in its expression to take
    // a text, and without it "hello" is refused.
    if (expression.find("$val") == std::string::npos) {
        auto literal = plain(value);
        if (!literal) return std::nullopt;
        return ended(expression + " = " + *literal);
    }
    std::string literal;
    // rfind from position 0 is a starts-with test. It is case-sensitive, so the key must arrive in
    // capitals.
    if (upperKey.rfind("S_", 0) == 0) {
        literal = Quoted(value);
    } else if (upperKey.rfind("B_", 0) == 0) {
        // " True " becomes "true", the spelling the script line needs.
        literal = Lower(Trim(value));
        if (literal != "true" && literal != "false") {
            why = "not a boolean";
            return std::nullopt;
        }
    } else {
        auto checked = plain(value);
        if (!checked) return std::nullopt;
        literal = *checked;
    }
    std::string line = expression;
    ReplaceAll(line, "$val", literal);
    return ended(line);
}

void TavrinConfigMapper::Apply() {
    Log::Info("Applying Tavrin Config");
    // A binding's script may bind again: walk a copy.
    auto bindings = _expressions;
    for (const auto& [key, expression] : bindings) {
        // The key "s_title" is looked up as "DV_S_TITLE", but BindingLine gets "S_TITLE", so its
        // prefix test does not see the "DV_".
        std::string upper = Upper(key);
        std::string prefKey = "DV_" + upper;
        if (!engine::Prefs::HasKey(prefKey)) {
            Log::Info("Tavrin binding > " + prefKey + " not found");
            continue;
        }
        std::string value = engine::Prefs::GetString(prefKey);
        // Without this skip, a value of 5 would give the line " = 5;".
        if (expression.empty()) continue;
        std::string why;
        std::optional<std::string> line = BindingLine(upper, expression, value, why);
        if (!line) {
            Log::Warning("Tavrin binding > " + prefKey + " refused: " + why);
            continue;
        }
        // Runs after the value is in place, so the rewrite passes over the literal as well as the
        // expression.
        std::string code = ReflectionPatcher::SubstitutesAliases(*line, false);
        Log::Info("Tavrin binding > " + prefKey + " = " + value);
        try {
            VeskScript::Script script(code);
            script.Run(&VeskScript::ScriptContext::GlobalContext());
        } catch (...) {
            VeskScript::LogScriptException(std::current_exception());
        }
    }
    // Held for the call, because a callable may assign a new event to the public field while this
    // one is running.
    std::shared_ptr<VeskScript::ScriptEvent> after = AfterTavrinApply;
    try {
        after->Call({});
    } catch (...) {
        VeskScript::LogScriptException(std::current_exception());
    }
}
