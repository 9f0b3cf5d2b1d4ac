#pragma once
// HTTP dates in the RFC 1123 form, "Sun, 06 Nov 1994 08:49:37 GMT" (English names, UTC).
#include <chrono>
#include <optional>
#include <string_view>

namespace engine {

// None for anything that is not a valid date of that form (wrong weekday included);
// surrounding blanks are allowed, letter case of the names is ignored.
std::optional<std::chrono::system_clock::time_point> ParseHttpDate(std::string_view text);

}  // namespace engine
