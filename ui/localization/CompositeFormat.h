#pragma once
// Composite format strings as the string tables write them: "{0}", "{1,5}", "{0:N0}",
// "{{" and "}}". A placeholder whose argument is missing stays as written.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Far longer than any text the interface shows.
inline constexpr size_t CompositeFormatMaxLength = 64 * 1024;

// A text longer than `maxLength` (an alignment of two billion, say) is not built: the format
// comes back as written, and `tooLong`, when given, is set.
std::string CompositeFormat(std::string_view format, const std::vector<std::string>& args,
                            size_t maxLength = CompositeFormatMaxLength, bool* tooLong = nullptr);
