#pragma once
// Rewrites configuration script text before it is compiled: short aliases expand into longer
// text (a substitute beginning with "/" names a scene object by its path), and huge-number
// literals such as 1.5#3 become HugeNumber.FromString("1.5#3"), which the grammar has no rule
// for. Text inside string literals is left as written.
#include <string>
#include <utility>
#include <vector>

class ReflectionPatcher {
public:
    static void AddAlias(const std::string& alias, const std::string& substitutes);
    static std::string SubstitutesAliases(const std::string& str, bool hugeNumbersToCode);
    static void ClearAliases();

private:
    struct Pattern;
    static Pattern* AliasRegexp();
    static std::string RewriteHugeNumbers(const std::string& str);
    // In the order aliases were first added.
    static inline std::vector<std::pair<std::string, std::string>> _aliasses;
};
