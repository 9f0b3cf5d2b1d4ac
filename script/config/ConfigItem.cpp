/*
 * Applies configuration items and writes them back as text. Containers pass Apply and Dump on to
 * their items in order; a patch rewrites, compiles and runs its text in one go, while a script
 * either runs or enters a static table, from which a later run item takes it by name. What a patch
 * or script throws is caught and logged here, so the items after it still get their turn.
 */
#include "script/config/ConfigItem.h"

#include <exception>

#include "engine/log/Log.h"
#include "script/config/ReflectionPatcher.h"
#include "script/config/ScriptEvent.h"
#include "script/interpreter/ScriptContext.h"
#include "script/interpreter/ScriptError.h"

namespace {

// Two blanks a level, the width the configuration reader divides by. A negative level gives no
// indentation; without the test the cast would turn it into a huge length.
std::string Indent(int tabs) { return std::string(static_cast<size_t>(tabs > 0 ? tabs * 2 : 0), ' '); }

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

std::string DumpContainer(const char* kind, const std::string& name, int tabs,
                          const std::vector<std::unique_ptr<ConfigItem>>& items) {
    std::string out = Indent(tabs) + kind + name + ":\n";
    for (const auto& item : items) out += item->Dump(tabs + 1);
    return out;
}

std::string MessageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const VeskScript::ScriptError& e) {
        return e.FullMessage();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown failure";
    }
}

}  // namespace

void ConfigSet::Apply() {
    for (const auto& item : Patches) item->Apply();
}

std::string ConfigSet::Dump(int tabs) { return DumpContainer("config ", Name, tabs, Patches); }

void ConfigPanel::Apply() {
    for (const auto& item : Patches) item->Apply();
}

std::string ConfigPanel::Dump(int tabs) { return DumpContainer("panel ", Name, tabs, Patches); }

void ConfigPatch::Apply() {
    if (IsBlank(PatchCode)) return;
    try {
        // Aliases are expanded when the patch is applied, not when it is read, so a script earlier
        // in the configuration can add an alias this patch uses. PatchCode itself stays as written
        // for Dump and for the log.
        std::string code = ReflectionPatcher::SubstitutesAliases(PatchCode, true);
        VeskScript::Script script(code, VeskScript::Script::Assignment);
        // A syntax error leaves the script uncompiled (and says so): nothing of it runs.
        if (!script.IsCompiled()) throw VeskScript::ScriptError("Syntax error: the patch is not one assignment");
        script.Run(&VeskScript::ScriptContext::GlobalContext());
    } catch (...) {
        engine::Log::Error("CFG> Failed patching " + PatchCode + "\n" + MessageOf(std::current_exception()));
    }
}

std::string ConfigPatch::Dump(int tabs) { return Indent(tabs) + PatchCode + "\n"; }

// The blank test reads scriptCode in the initializer list, before the body moves the text away.
ConfigScript::ConfigScript(std::string scriptCode, std::string scriptName)
    : _scriptName(std::move(scriptName)), _blank(IsBlank(scriptCode)) {
    _script = std::make_shared<VeskScript::Script>(std::move(scriptCode), VeskScript::Script::LastMinute);
}

void ConfigScript::Apply() {
    // A blank script is registered as null, so its name is known and running it is silent, whereas
    // an unknown name logs an error.
    if (_scriptName.empty()) Run();
    else _namedScripts[_scriptName] = _blank ? nullptr : _script;
}

std::string ConfigScript::Dump(int tabs) {
    if (IsBlank(_scriptName)) return Indent(tabs) + "<Script>\n";
    return Indent(tabs) + "<Script " + _scriptName + ">\n";
}

void ConfigScript::Run() {
    if (_blank) return;
    std::shared_ptr<VeskScript::Script> script = _script;
    try {
        script->Run(&VeskScript::ScriptContext::GlobalContext());
    } catch (...) {
        VeskScript::LogScriptException(std::current_exception());
    }
}

void ConfigScript::RunNamedScript(const std::string& name) {
    // Looked up with find, since operator[] would insert a null entry and make a missing name look
    // like one registered without text.
    auto it = _namedScripts.find(name);
    if (it == _namedScripts.end()) {
        engine::Log::Error("CFG> Missing script " + name);
        return;
    }
    // Held for the run: the script may register another under its own name.
    std::shared_ptr<VeskScript::Script> script = it->second;
    if (!script) return;  // registered without text
    try {
        script->Run(&VeskScript::ScriptContext::GlobalContext());
    } catch (...) {
        VeskScript::LogScriptException(std::current_exception());
    }
}

std::string ConfigScriptRun::Dump(int tabs) { return Indent(tabs) + "run " + _scriptName + "\n"; }
