#pragma once
// The items of a remote configuration: sets and panels of patches (one assignment each),
// scripts (run at once, or registered under a name as a library) and runs of named scripts.
// All run in the one global script context, so what one item declares at top level stays
// visible to the later ones. Each item writes itself back as configuration text (Dump).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script/interpreter/Script.h"

class ConfigItem {
public:
    virtual ~ConfigItem() = default;
    virtual void Apply() = 0;
    virtual std::string Dump(int tabs) = 0;
};

class ConfigSet : public ConfigItem {
public:
    std::string Name;
    std::vector<std::unique_ptr<ConfigItem>> Patches;

    void Apply() override;
    std::string Dump(int tabs) override;
};

class ConfigPatch : public ConfigItem {
public:
    std::string PatchCode;

    explicit ConfigPatch(std::string patch) : PatchCode(std::move(patch)) {}
    // Aliases and huge numbers rewritten, then compiled as one assignment and run; a failure
    // is logged as "CFG> Failed patching " with the code.
    void Apply() override;
    std::string Dump(int tabs) override;
};

class ConfigScript : public ConfigItem {
public:
    // Compiled on its first run, not here.
    ConfigScript(std::string scriptCode, std::string scriptName);

    // Without a name the script runs at once; with one it is registered under it (replacing
    // an earlier one) and runs when a ConfigScriptRun names it.
    void Apply() override;
    std::string Dump(int tabs) override;
    void Run();

    static void RunNamedScript(const std::string& name);
    static void ClearNamedScripts() { _namedScripts.clear(); }

private:
    std::shared_ptr<VeskScript::Script> _script;
    std::string _scriptName;
    bool _blank = false;  // no text at all: nothing runs, nothing is logged
    // Held by the table too: a set may be gone while a later one runs the script by name.
    static inline std::map<std::string, std::shared_ptr<VeskScript::Script>> _namedScripts;
};

class ConfigScriptRun : public ConfigItem {
public:
    explicit ConfigScriptRun(std::string scriptName) : _scriptName(std::move(scriptName)) {}
    void Apply() override { ConfigScript::RunNamedScript(_scriptName); }
    std::string Dump(int tabs) override;

private:
    std::string _scriptName;
};

// A top-level container of its own (not an item, so never inside another container).
class ConfigPanel {
public:
    std::string Name;
    float Odds = 100;  // carried; nothing reads it
    std::vector<std::unique_ptr<ConfigItem>> Patches;

    void Apply();
    std::string Dump(int tabs);
};
