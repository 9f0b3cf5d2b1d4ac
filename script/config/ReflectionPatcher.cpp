/*
 * Expands aliases and huge-number literals in script text. PCRE2 patterns find the candidates, and
 * a scan for quoted stretches tells which of them to leave alone. SubstitutesAliases repeats the
 * alias pass until one changes nothing or the limit is reached, then rewrites the numbers if
 * asked. The alias list and its combined pattern are shared by all callers: changing the list
 * drops the pattern, and the next use builds it again.
 */
#include "script/config/ReflectionPatcher.h"

// Must come before the include: it makes the plain pcre2 names stand for the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/log/Log.h"

namespace {

// Stops aliases that lead back to themselves. With "a" standing for "a b", each pass adds one more
// " b", so the text ends with eleven of them instead of growing for ever.
constexpr int kMaxPasses = 11;

// Owns the compiled pattern and its match data, so copying is ruled out: two owners would free
// them twice. A pattern that does not compile is logged once and then matches nothing.
struct Regex {
    pcre2_code* code = nullptr;
    pcre2_match_data* match = nullptr;
    explicit Regex(const std::string& pattern) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        // The text is taken as UTF-8, and word characters and digits follow Unicode. Invalid bytes
        // in the text do not make the match fail with an error; they just cannot be part of a
        // match.
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                             PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
        if (!code) {
            PCRE2_UCHAR buffer[256];
            pcre2_get_error_message(error, buffer, sizeof(buffer));
            engine::Log::Errorf("CFG> Bad text pattern at {}: {}", offset, reinterpret_cast<const char*>(buffer));
            return;
        }
        match = pcre2_match_data_create_from_pattern(code, nullptr);
    }
    ~Regex() {
        if (match) pcre2_match_data_free(match);
        if (code) pcre2_code_free(code);
    }
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;
    bool Valid() const { return code && match; }

    // Calls take(begin, end) for each match from left to right; answers false to stop.
    template <typename F>
    void ForEach(const std::string& text, F&& take) {
        if (!Valid()) return;
        PCRE2_SIZE start = 0;
        while (start <= text.size()) {
            // The whole text is passed with an offset, not a shortened text, so that a lookbehind
            // still sees the character before start.
            int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, match, nullptr);
            if (rc < 0) return;
            PCRE2_SIZE* ov = pcre2_get_ovector_pointer(match);
            size_t b = ov[0], e = ov[1];
            take(b, e);
            // An empty match would be found again at the same place, so the search then moves on
            // by one.
            start = e > b ? e : e + 1;
        }
    }
};

// The stretches of the text that are string or character literals, so that a rewrite leaves
// them as written: "..." with its backslash escapes, @"..." with its doubled quotes, 'x'.
std::vector<std::pair<size_t, size_t>> QuotedRanges(const std::string& s) {
    std::vector<std::pair<size_t, size_t>> out;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '"' || (c == '@' && i + 1 < s.size() && s[i + 1] == '"')) {
            bool verbatim = c == '@';
            size_t begin = i;
            i += verbatim ? 2 : 1;
            while (i < s.size()) {
                if (verbatim) {
                    if (s[i] == '"') {
                        if (i + 1 < s.size() && s[i + 1] == '"') {
                            i += 2;
                            continue;
                        }
                        break;
                    }
                } else {
                    if (s[i] == '\\') {
                        // Skips the escaped character as well, so an escaped quote does not end
                        // the string. This may step past the end of the text, which the min below
                        // corrects.
                        i += 2;
                        continue;
                    }
                    // A line break ends an unclosed ordinary string, so one missing quote does not
                    // shield the lines below. A verbatim string runs on across lines.
                    if (s[i] == '"' || s[i] == '\n') break;
                }
                ++i;
            }
            // Ranges are half-open and include the quotes: in x="a" the quotes stand at 2 and 4,
            // which gives 2 to 5.
            i = std::min(i + 1, s.size());
            out.emplace_back(begin, i);
        } else if (c == '\'') {
            // The closing quote is expected two characters on, or three after a backslash. If it
            // is not there, the apostrophe counts as ordinary text.
            size_t end = i + 1 < s.size() && s[i + 1] == '\\' ? i + 3 : i + 2;
            if (end < s.size() && s[end] == '\'') {
                out.emplace_back(i, end + 1);
                i = end + 1;
            } else {
                ++i;
            }
        } else {
            ++i;
        }
    }
    return out;
}

bool Overlaps(const std::vector<std::pair<size_t, size_t>>& ranges, size_t b, size_t e) {
    for (const auto& [rb, re] : ranges)
        if (b < re && rb < e) return true;
    return false;
}

// An alias taken literally inside a pattern.
std::string Literal(const std::string& text) {
    std::string out;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        // A backslash makes ASCII punctuation literal, so "a.b" no longer matches "axb". Letters
        // and digits must go without, as \d or \b would gain a meaning, and bytes from 0x80 up are
        // parts of UTF-8 characters.
        if (u < 0x80 && !std::isalnum(u)) out += '\\';
        out += c;
    }
    return out;
}

std::unique_ptr<Regex> gAliasPattern;

}  // namespace

struct ReflectionPatcher::Pattern : Regex {
    using Regex::Regex;
};

void ReflectionPatcher::AddAlias(const std::string& alias, const std::string& substitutes) {
    // A scene path is stored in its script form: "/Root/Door" becomes "@Root/Door".
    std::string stored = !substitutes.empty() && substitutes[0] == '/' ? "@" + substitutes.substr(1) : substitutes;
    gAliasPattern.reset();
    // An alias added again keeps its place in the list and only gets the new text.
    for (auto& [a, s] : _aliasses)
        if (a == alias) {
            s = std::move(stored);
            return;
        }
    _aliasses.emplace_back(alias, std::move(stored));
}

void ReflectionPatcher::ClearAliases() {
    _aliasses.clear();
    gAliasPattern.reset();
}

ReflectionPatcher::Pattern* ReflectionPatcher::AliasRegexp() {
    if (!gAliasPattern) {
        std::string pattern;
        // Where two aliases fit at the same place, the one added first wins: "foo" before
        // "foo.bar" takes the "foo" of "foo.bar", since a point may follow a match.
        for (const auto& [alias, substitute] : _aliasses) {
            if (alias.empty()) continue;  // would match everywhere
            if (!pattern.empty()) pattern += '|';
            // A whole word: no word character or point before it, no word character after it.
            pattern += "(?<![\\w.])" + Literal(alias) + "(?!\\w)";
        }
        if (pattern.empty()) return nullptr;
        gAliasPattern = std::make_unique<Pattern>(pattern);
    }
    return static_cast<Pattern*>(gAliasPattern.get());
}

std::string ReflectionPatcher::SubstitutesAliases(const std::string& str, bool hugeNumbersToCode) {
    std::string text = str;
    if (!_aliasses.empty()) {
        if (Pattern* pattern = AliasRegexp()) {
            for (int pass = 0; pass < kMaxPasses; ++pass) {
                // Found anew in each pass, because substitutes shift the positions and may bring
                // quotes of their own.
                auto quoted = QuotedRanges(text);
                std::string out;
                size_t copied = 0;
                bool changed = false;
                // The text stays unchanged while out is built, and copied marks how much of it has
                // been taken over. With "hp" standing for "player.health", "x = hp" matches from 4
                // to 6: "x = " is copied, the substitute added, and copied becomes 6. Aliases
                // inside a substitute wait for the next pass.
                pattern->ForEach(text, [&](size_t b, size_t e) {
                    if (Overlaps(quoted, b, e)) return;
                    std::string_view found(text.data() + b, e - b);
                    for (const auto& [alias, substitute] : _aliasses)
                        if (alias == found) {
                            out.append(text, copied, b - copied);
                            out += substitute;
                            copied = e;
                            changed = true;
                            break;
                        }
                });
                if (!changed) break;
                out.append(text, copied, std::string::npos);
                text = std::move(out);
            }
        }
    }
    // Done after the aliases, so that numbers brought in by substitutes are rewritten too.
    if (hugeNumbersToCode) text = RewriteHugeNumbers(text);
    return text;
}

std::string ReflectionPatcher::RewriteHugeNumbers(const std::string& str) {
    static Regex hugeNumbers("\\d+(.\\d+)?#\\d+");
    auto quoted = QuotedRanges(str);
    std::string out;
    size_t copied = 0;
    hugeNumbers.ForEach(str, [&](size_t b, size_t e) {
        std::string_view literal(str.data() + b, e - b);
        // The literal goes between quotes: one that holds a quote or a backslash of its own, or
        // reaches into a string, stays as written.
        if (Overlaps(quoted, b, e) || literal.find_first_of("\"\\") != std::string_view::npos) return;
        out.append(str, copied, b - copied);
        out += "HugeNumber.FromString(\"";
        out += literal;
        out += "\")";
        copied = e;
    });
    // A match is never empty, so copied is still 0 only if nothing was rewritten.
    if (copied == 0) return str;
    out.append(str, copied, std::string::npos);
    return out;
}
