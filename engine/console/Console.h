#pragma once
// The developer console: objects register commands by name and unregister them when they go.
// A command line "Name arg1 "two words"" runs the command whose name and argument count match.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ConsoleArg {
    std::string name;
    std::string type = "string";           // "string", "int", "float", "bool"
    std::vector<std::string> completions;  // offered while typing, when any
};

class Console {
public:
    using Args = std::vector<std::string>;
    using Handler = std::function<void(const Args& args)>;

    // Registers `name` for `owner` (an object id, or 0 for none). The same owner registering
    // the same name with the same argument count again replaces the old entry; overloads
    // differ in their argument count.
    static void Register(std::uint64_t owner, std::string name, std::vector<ConsoleArg> args, Handler handler,
                         std::string help = {});
    static void Unregister(std::uint64_t owner);
    static void Unregister(std::uint64_t owner, std::string_view name);
    static bool Has(std::string_view name);

    // Runs one command line; answers false (with the usage logged) when nothing matched.
    static bool Execute(std::string_view line);
    static Args Split(std::string_view line);
    // Usage lines of a command ("Name <arg:type> ...").
    static std::vector<std::string> Usage(std::string_view name);
    static std::vector<std::string> Names();
    // Completions for the argument being typed.
    static std::vector<std::string> Complete(std::string_view line);
    static void Clear();
};

}  // namespace engine
