/*
 * Turns keys into display text from an XML table held in memory under lower-cased names. Awake
 * publishes the instance and loads the table; from then on lookups only read it. Localize fetches
 * the raw entry, LocalizeAt and Expand call each other to replace embedded references, and a
 * shared Expansion record carries the limits through that recursion. Format and LocalizeTime build
 * on Localize and then fill in placeholders. A key without an entry comes back as itself.
 */
#include "ui/localization/LocalizationManager.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "ui/localization/CompositeFormat.h"

namespace {

// References inside references stop here, so a cycle in a table cannot recurse forever.
constexpr int kMaxDepth = 16;
const std::string kNbsp = "\xC2\xA0";

// Works byte by byte. Names are lowered when stored and keys when looked up, so both sides must
// keep going through this function to meet.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement is not scanned again. The
    // searched text must not be empty, or the loop would find a match at every position and never
    // end.
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size()) s.replace(pos, from.size(), to);
}

// Splits "{a,b;c}" arguments as written; an empty last argument is dropped.
std::vector<std::string> SplitArgs(std::string_view inner) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : inner) {
        if (c == ',' || c == ';') {
            out.push_back(std::move(cur));
            // A moved-from string has an unspecified value, so it is cleared before the next
            // argument is collected.
            cur.clear();
        } else cur += c;
    }
    // Inner empty arguments survive: "a,,b" gives three entries, while "a," gives one.
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

// A table's format text with its arguments; one whose text would outgrow any label comes
// back as written, with a warning.
std::string FormatWithin(std::string_view key, const std::string& format, const std::vector<std::string>& args) {
    bool tooLong = false;
    std::string text = CompositeFormat(format, args, LocalizationManager::MaxTextLength, &tooLong);
    if (tooLong)
        engine::Log::Warningf("String table: '{}' formats to more than {} bytes; it is shown as written", key.substr(0, 80),
                              LocalizationManager::MaxTextLength);
    return text;
}

}  // namespace

const char* SupportedLanguageName(SupportedLanguage lang) {
    static const char* names[] = {"English", "French", "German", "Italian", "Spanish", "Spanish_MX",
                                  "Japanese", "Korean", "Portuguese", "Portuguese_BR", "Russian", "Turkish",
                                  "Vietnamese", "ChineseSimplified", "ChineseTraditional", "Default"};
    auto i = static_cast<size_t>(lang);
    // A value outside the list reads as "Default" instead of indexing past the array.
    return i < std::size(names) ? names[i] : "Default";
}

LocalizationManager::LocalizationManager() {
    int err = 0;
    PCRE2_SIZE offset = 0;
    // PCRE2_UCP lets \w match letters and digits of other scripts, so keys need not be ASCII. If
    // compiling fails the pointer stays null, and Expand then returns texts with their references
    // unexpanded.
    _pattern = pcre2_compile(reinterpret_cast<PCRE2_SPTR>("\\$[\\w]+"), PCRE2_ZERO_TERMINATED,
                             PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS, &err, &offset, nullptr);
}

LocalizationManager::~LocalizationManager() {
    if (_pattern) pcre2_code_free(static_cast<pcre2_code*>(_pattern));
    // Another manager may have taken the slot since, so it is cleared only when it still points
    // here.
    if (_instance == this) _instance = nullptr;
}

void LocalizationManager::Awake() {
    _instance = this;
    DebugColors = UseDebugColors;
    // Loading merges into the table, so it is emptied first; otherwise entries of an earlier load
    // would linger.
    _table.clear();
    LoadLocalizationFile(SupportedLanguage::ChineseSimplified);
}

void LocalizationManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

std::string LocalizationManager::LocalizationFileName(SupportedLanguage lang) {
    // ChineseSimplified gives "Loc/loc_chinesesimplified"; the extension is tried at load time.
    return "Loc/loc_" + Lower(SupportedLanguageName(lang));
}

bool LocalizationManager::LoadLocalizationFile(SupportedLanguage lang) {
    std::string path = LocalizationFileName(lang);
    // The file's letter case may differ from the name asked for.
    auto text = engine::Resources::LoadText(path, {".xml", ".txt"}, true);
    if (!text) {
        engine::Log::Warningf("String table {} not found", path);
        return false;
    }
    return LoadLocalizationText(*text);
}

// The whole document is parsed before the first entry is written, so text that fails to parse
// returns false and leaves the table as it was.
bool LocalizationManager::LoadLocalizationText(std::string_view content) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(content.data(), content.size());
    if (!result) {
        engine::Log::Warningf("String table could not be read: {}", result.description());
        return false;
    }
    for (auto& node : doc.select_nodes("//resources/string")) {
        pugi::xml_node n = node.node();
        pugi::xml_attribute name = n.attribute("name");
        if (!name) continue;
        std::string inner;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            // Text directly inside the entry is joined with the text of its child elements, whose
            // tags are dropped: "Hi <b>you</b>" becomes "Hi you".
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) inner += c.value();
            else inner += c.child_value();
        }
        // A later entry with the same name, ignoring case, replaces the earlier one.
        _table[Lower(name.value())] = inner;
    }
    return true;
}

// An unknown key returns in its own spelling, which keeps a missing entry visible on screen and
// lets plain values pass through a lookup.
std::string LocalizationManager::RawLookup(std::string_view key) const {
    if (key.empty()) return {};
    auto it = _table.find(Lower(key));
    return it == _table.end() ? std::string(key) : it->second;
}

std::string LocalizationManager::LocalizeAt(std::string_view key, int depth, Expansion& expansion) const {
    std::string text = Expand(RawLookup(key), depth, expansion);
    // Localize discards an over-limit text, so tidying it up would be wasted work.
    if (expansion.exceeded) return text;
    // The table writes a line break as a backslash and an n. The replacements after it swap the
    // space before ?, ! and : for a no-break space, so the mark cannot wrap onto a line of its
    // own.
    ReplaceAll(text, "\\n", "\n");
    ReplaceAll(text, " ?", kNbsp + "?");
    ReplaceAll(text, " !", kNbsp + "!");
    ReplaceAll(text, " :", kNbsp + ":");
    ReplaceAll(text, "&nbsp;", kNbsp);
    return text;
}

// Replaces references from left to right in its own copy of the text. Each one is expanded a level
// deeper through LocalizeAt, and the scan continues after the inserted result. With "corn" stored
// under item, "Buy $item now" matches bytes 4 to 9, becomes "Buy corn now" and resumes at 8.
std::string LocalizationManager::Expand(std::string text, int depth, Expansion& expansion) const {
    auto* re = static_cast<pcre2_code*>(_pattern);
    if (!re) return text;
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
    size_t pos = 0;
    while (pos < text.size()) {
        int rc = pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), pos, 0, md, nullptr);
        // Negative means no further match or a matching error, such as invalid UTF-8; either way
        // the remaining text stays as it is. Leaving by break, not return, is what gets the match
        // data freed below.
        if (rc < 0) break;
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
        size_t start = ov[0], end = ov[1];
        if (depth >= kMaxDepth) break;  // too deep: the rest stays as written
        // The counter is shared by the whole recursion, so the cap covers the complete tree of
        // references and not one level of it.
        if (++expansion.references > MaxReferences) {
            expansion.exceeded = true;
            break;
        }
        std::string key = text.substr(start + 1, end - start - 1);
        std::string replacement;
        size_t replaceEnd = end;
        // In "$cost{5,wood}!" the arguments are "5" and "wood", and bytes 0 to 13 are replaced.
        // The first closing brace ends the list; without one, the rest of the text is taken as
        // arguments.
        if (end < text.size() && text[end] == '{') {
            size_t close = text.find('}', end + 1);
            size_t argsEnd = close == std::string::npos ? text.size() : close;
            auto args = SplitArgs(std::string_view(text).substr(end + 1, argsEnd - end - 1));
            replaceEnd = close == std::string::npos ? text.size() : close + 1;
            replacement = CompositeFormat(LocalizeAt(key, depth + 1, expansion), args, MaxTextLength,
                                          &expansion.exceeded);
        } else {
            replacement = LocalizeAt(key, depth + 1, expansion);
        }
        // The resulting size is worked out before the text is touched. The subtraction cannot
        // wrap, since the replaced span lies inside the text.
        if (expansion.exceeded || text.size() - (replaceEnd - start) + replacement.size() > MaxTextLength) {
            expansion.exceeded = true;
            break;
        }
        text.replace(start, replaceEnd - start, replacement);
        pos = start + replacement.size();
    }
    pcre2_match_data_free(md);
    return text;
}

std::string LocalizationManager::Localize(std::string_view key) const {
    Expansion expansion;
    std::string text = LocalizeAt(key, 0, expansion);
    if (!expansion.exceeded) return text;
    engine::Log::Warningf("String table: '{}' expands past {} references or {} bytes; it is shown as written",
                          key.substr(0, 80), MaxReferences, MaxTextLength);
    // Falls back to the stored entry with its references unexpanded, not to the half-expanded
    // text.
    return RawLookup(key);
}

std::string LocalizationManager::Localize(std::string_view key, std::int64_t amount) const {
    // Zero and negative amounts take the singular text too.
    return amount < 2 ? Localize(key) : LocalizePlural(key);
}

std::vector<std::optional<std::string>> LocalizationManager::Localize(
    const std::vector<std::optional<std::string>>& keys) const {
    std::vector<std::optional<std::string>> out;
    out.reserve(keys.size());
    // An absent key stays absent, so results line up with the input by position.
    for (auto& k : keys) out.push_back(k ? std::optional<std::string>(Localize(*k)) : std::nullopt);
    return out;
}

std::string LocalizationManager::LocalizePlural(std::string_view key) const {
    auto it = _table.find(Lower(std::string(key) + "_plural"));
    if (it != _table.end()) return it->second;
    // Without a "_plural" entry an s is appended to the singular text: an unlisted "cow" gives
    // "cows".
    return Localize(key) + "s";
}

std::string LocalizationManager::Format(std::string_view key, const std::vector<std::string>& args) const {
    std::vector<std::string> localized;
    localized.reserve(args.size());
    // Arguments are looked up as keys themselves; one with no entry, typically a number, goes in
    // unchanged.
    for (auto& a : args) localized.push_back(Localize(a));
    return FormatWithin(key, Localize(key), localized);
}

// Shows at most two neighbouring units, starting from the largest that is not zero. 3700 seconds
// split into 1 hour, 1 minute and 40 seconds, and the seconds are dropped.
std::string LocalizationManager::LocalizeTime(double seconds, bool shortTime, bool lowPrecision) const {
    // NaN and infinity count as zero, because converting them to an integer is undefined. A
    // negative duration loses its sign just below.
    if (!std::isfinite(seconds)) seconds = 0;
    long long total = static_cast<long long>(std::floor(std::fabs(seconds)));
    long long d = total / 86400, h = (total / 3600) % 24, m = (total / 60) % 60, s = total % 60;
    auto unit = [&](const char* shortKey, const char* one, const char* many, long long n) {
        // Long names have separate keys for one and many; zero uses the singular key.
        std::string k = shortTime ? shortKey : (n > 1 ? many : one);
        return FormatWithin(k, Localize(k), {std::to_string(n)});
    };
    auto day = [&] { return unit("short_time_day", "long_time_day", "long_time_days", d); };
    auto hour = [&] { return unit("short_time_hour", "long_time_hour", "long_time_hours", h); };
    auto min = [&] { return unit("short_time_min", "long_time_min", "long_time_mins", m); };
    auto sec = [&] { return unit("short_time_sec", "long_time_sec", "long_time_secs", s); };
    std::string frame, first, second;
    if (d > 0) {
        frame = "time_dh";
        first = day();
        if (h > 0) second = hour();
    } else if (h > 0) {
        frame = "time_hm";
        first = hour();
        if (m > 0) second = min();
    } else {
        frame = "time_ms";
        if (m > 0) {
            first = min();
            // Low precision drops seconds only beside minutes: 125 seconds show 2 minutes, but 45
            // seconds still show as seconds.
            if (s > 0 && !lowPrecision) second = sec();
        } else {
            first = sec();
        }
    }
    // The frame text receives both parts even when the second is empty; the trimming below removes
    // blanks that this leaves at the ends.
    std::string result = FormatWithin(frame, Localize(frame), {first, second});
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    result.erase(result.begin(), std::find_if(result.begin(), result.end(), notSpace));
    result.erase(std::find_if(result.rbegin(), result.rend(), notSpace).base(), result.end());
    return result;
}

// Capitalises ASCII letters at the start and after a space or punctuation: "big-barn door" becomes
// "Big-Barn Door". Digits end a word start, so "3d" is unchanged. Continuation bytes of UTF-8
// characters alter nothing.
std::string LocalizationManager::AutoCaps(std::string_view input) {
    std::string out(input);
    bool wordStart = true;
    for (char& c : out) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            if (wordStart && std::islower(u)) c = static_cast<char>(std::toupper(u));
            wordStart = std::isspace(u) || std::ispunct(u);
        } else if ((u & 0xC0) != 0x80) {
            wordStart = false;  // a letter of another script starts a character
        }
    }
    return out;
}
