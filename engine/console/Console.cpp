/*
 * Holds the commands in one process-wide list and runs typed lines against it. Execute splits the
 * line, gathers the commands of that name and calls the first whose argument count and types fit.
 * Register and Unregister compare names exactly, while looking a command up ignores ASCII case.
 * The list has no lock, so its callers must keep to one thread.
 */
#include "engine/console/Console.h"

#include <algorithm>
#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/text/Ascii.h"

namespace engine {

namespace {
struct Command {
    std::uint64_t owner;
    std::string name;
    std::vector<ConsoleArg> args;
    Console::Handler handler;
    std::string help;
};
std::vector<Command>& Commands() {
    // Built on first use, so static initialisers elsewhere can register commands whatever order
    // they run in.
    static std::vector<Command> c;
    return c;
}

// A number fits when the parser consumes the whole text: "12" is an int, "12x" is not. The empty
// check is needed because parsing "" also stops at the terminator. Only the form is tested, so an
// int too large for its type still fits, and an unknown type accepts any text.
bool ArgFits(const ConsoleArg& a, const std::string& v) {
    char* end = nullptr;
    if (a.type == "int") {
        std::strtoll(v.c_str(), &end, 10);
        return !v.empty() && *end == 0;
    }
    if (a.type == "float") {
        std::strtod(v.c_str(), &end);
        return !v.empty() && *end == 0;
    }
    if (a.type == "bool") return v == "true" || v == "false" || v == "True" || v == "False" || v == "1" || v == "0";
    return true;
}

std::string UsageOf(const Command& c) {
    std::string u = c.name;
    for (auto& a : c.args) u += " <" + a.name + ":" + a.type + ">";
    if (!c.help.empty()) u += "  " + c.help;
    return u;
}
}  // namespace

void Console::Register(std::uint64_t owner, std::string name, std::vector<ConsoleArg> args, Handler handler,
                       std::string help) {
    auto& cmds = Commands();
    for (auto& c : cmds)
        if (c.owner == owner && c.name == name && c.args.size() == args.size()) {
            // Replaced in place, so the entry keeps its rank; Execute takes the first match in
            // list order.
            c.args = std::move(args);
            c.handler = std::move(handler);
            c.help = std::move(help);
            return;
        }
    cmds.push_back({owner, std::move(name), std::move(args), std::move(handler), std::move(help)});
}

void Console::Unregister(std::uint64_t owner) {
    // Owner 0 is compared like the others, so passing 0 removes every command registered without
    // an owner.
    std::erase_if(Commands(), [owner](const Command& c) { return c.owner == owner; });
}

void Console::Unregister(std::uint64_t owner, std::string_view name) {
    std::erase_if(Commands(), [&](const Command& c) { return c.owner == owner && c.name == name; });
}

bool Console::Has(std::string_view name) {
    auto& cmds = Commands();
    return std::any_of(cmds.begin(), cmds.end(), [&](const Command& c) { return EqualsIgnoreCaseAscii(c.name, name); });
}

// Quotes switch splitting off and are dropped themselves. The flag any marks that a word has
// begun, so "" yields an empty argument, while a run of blanks yields none. An unclosed quote runs
// to the end of the line.
Console::Args Console::Split(std::string_view line) {
    Args out;
    std::string cur;
    bool quoted = false, any = false;
    for (char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (ch == ' ' || ch == '\t')) {
            if (any) out.push_back(std::move(cur));
            // A moved-from string has an unspecified value; clearing makes it empty for the next
            // word.
            cur.clear();
            any = false;
        } else {
            cur += ch;
            any = true;
        }
    }
    if (any) out.push_back(std::move(cur));
    return out;
}

bool Console::Execute(std::string_view line) {
    Args parts = Split(line);
    if (parts.empty()) return false;
    std::string name = parts.front();
    Args args(parts.begin() + 1, parts.end());
    // Copy: a command may register or unregister commands.
    std::vector<Command> matches;
    for (auto& c : Commands())
        if (EqualsIgnoreCaseAscii(c.name, name)) matches.push_back(c);
    if (matches.empty()) {
        Log::Warningf("Unknown command: {}", name);
        return false;
    }
    for (auto& c : matches) {
        if (c.args.size() != args.size()) continue;
        bool fits = true;
        // With equal counts, a type that does not fit sends the search on to the next command of
        // that name.
        for (size_t i = 0; i < args.size() && fits; ++i) fits = ArgFits(c.args[i], args[i]);
        if (!fits) continue;
        try {
            c.handler(args);
        } catch (const std::exception& ex) {
            // A handler that throws has still run, so the answer is true and no further overload
            // is tried. Exceptions not derived from std::exception pass through to the caller.
            Log::Errorf("Command {} failed: {}", c.name, ex.what());
        }
        return true;
    }
    for (auto& c : matches) Log::Warningf("Usage: {}", UsageOf(c));
    return false;
}

std::vector<std::string> Console::Usage(std::string_view name) {
    std::vector<std::string> out;
    for (auto& c : Commands())
        if (EqualsIgnoreCaseAscii(c.name, name)) out.push_back(UsageOf(c));
    return out;
}

std::vector<std::string> Console::Names() {
    std::vector<std::string> out;
    // Overloads and several owners share a name, which is listed once per exact spelling.
    for (auto& c : Commands())
        if (std::find(out.begin(), out.end(), c.name) == out.end()) out.push_back(c.name);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> Console::Complete(std::string_view line) {
    Args parts = Split(line);
    bool newWord = !line.empty() && (line.back() == ' ');
    std::vector<std::string> out;
    // "give" still completes the command name; "give " moves on to its first argument.
    if (parts.empty() || (parts.size() == 1 && !newWord)) {
        std::string prefix = parts.empty() ? "" : parts[0];
        for (auto& n : Names())
            if (n.size() >= prefix.size() && EqualsIgnoreCaseAscii(std::string_view(n).substr(0, prefix.size()), prefix))
                out.push_back(n);
        return out;
    }
    // Zero-based index of the argument being typed: "give sword 1" has three parts and gives 3 - 1
    // - 1 = 1, and "give sword " has two and gives 2 - 1 - 0 = 1.
    size_t argIndex = parts.size() - 1 - (newWord ? 0 : 1);
    std::string prefix = newWord ? "" : parts.back();
    for (auto& c : Commands()) {
        if (!EqualsIgnoreCaseAscii(c.name, parts[0]) || argIndex >= c.args.size()) continue;
        // Unlike command names, completions must match the typed start in case too. Words offered
        // by several overloads appear once.
        for (auto& comp : c.args[argIndex].completions)
            if (comp.rfind(prefix, 0) == 0 && std::find(out.begin(), out.end(), comp) == out.end()) out.push_back(comp);
    }
    return out;
}

void Console::Clear() { Commands().clear(); }

}  // namespace engine
