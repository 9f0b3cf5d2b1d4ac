#pragma once
// Composite format strings as the string tables write them: "{0}", "{1,5}", "{0:N0}",
// "{{" and "}}". A placeholder whose argument is missing stays as written.
#include <string>
#include <string_view>
#include <vector>

std::string CompositeFormat(std::string_view format, const std::vector<std::string>& args);
