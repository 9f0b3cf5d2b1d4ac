/*
 * Builds the text in one left-to-right pass: doubled braces are unescaped, plain characters copied
 * and placeholders replaced by their argument, padded if asked. Lengths are checked before padding
 * or inserting, so a huge width never causes a huge allocation.
 */
#include "ui/localization/CompositeFormat.h"

#include <charconv>
#include <cstdlib>

std::string CompositeFormat(std::string_view f, const std::vector<std::string>& args, size_t maxLength, bool* tooLong) {
    // The flag is only ever set to true, never cleared, so the caller must start it at false.
    auto refuse = [&]() {
        if (tooLong) *tooLong = true;
        return std::string(f);
    };
    std::string out;
    out.reserve(f.size() + 16);
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and not the
        // argument.
        if (c == '{' && i + 1 < f.size() && f[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < f.size() && f[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        size_t close = f.find('}', i + 1);
        // An opening brace that is never closed ends the parsing, and the rest is copied as it
        // stands.
        if (close == std::string_view::npos) {
            out.append(f.substr(i));
            break;
        }
        std::string_view spec = f.substr(i + 1, close - i - 1);
        size_t digits = 0;
        while (digits < spec.size() && spec[digits] >= '0' && spec[digits] <= '9') ++digits;
        // No digits maps to args.size(), which counts as missing. A number too big for strtoul
        // comes back as its maximum and is treated as missing too.
        size_t index = digits ? std::strtoul(std::string(spec.substr(0, digits)).c_str(), nullptr, 10) : args.size();
        if (digits == 0 || index >= args.size()) {
            out.append(f.substr(i, close - i + 1));  // left as written
            i = close;
            continue;
        }
        std::string value = args[index];
        // Alignment: ",n" pads left (right-aligns), ",-n" pads right. Number formats pass through.
        std::string_view rest = spec.substr(digits);
        if (!rest.empty() && rest.front() == ',') {
            size_t colon = rest.find(':');
            // Takes the part between the comma and any colon: ",5:N0" gives "5".
            std::string_view number = rest.substr(1, colon == std::string_view::npos ? rest.size() : colon - 1);
            while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
            // from_chars does not accept a leading plus sign.
            if (!number.empty() && number.front() == '+') number.remove_prefix(1);
            long long width = 0;
            const auto parsed = std::from_chars(number.data(), number.data() + number.size(), width);
            if (parsed.ec == std::errc::result_out_of_range) return refuse();
            // Negating in unsigned arithmetic keeps the most negative width from overflowing.
            const unsigned long long w = width < 0 ? 0ULL - static_cast<unsigned long long>(width) : width;
            if (w > maxLength) return refuse();
            // With "ab", a width of 5 gives three spaces then "ab", and -5 gives "ab" then three
            // spaces. A longer value is never cut, and an unreadable width stays 0 and pads
            // nothing.
            if (value.size() < w) {
                if (width > 0) value.insert(0, w - value.size(), ' ');
                else value.append(w - value.size(), ' ');
            }
        }
        if (out.size() + value.size() > maxLength) return refuse();
        out += value;
        i = close;
    }
    // Catches literal text, which is added above without a length check.
    if (out.size() > maxLength) return refuse();
    return out;
}
