#pragma once
// Binds keys to script expressions. Applying reads each key's value from the stored
// preferences, where the remote-configuration service leaves it under "DV_" and the key in
// capitals, and runs the expression with the value in place of "$val" (or assigns the value to
// the expression when it has no "$val"). Values come from outside the game, so they enter the
// script text only as one literal each: texts quoted and escaped, booleans and numbers checked.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "script/config/ScriptEvent.h"

class TavrinConfigMapper : public engine::Behaviour {
public:
    static TavrinConfigMapper* Instance() { return _instance; }

    // Called at the end of every Apply, with no arguments.
    std::shared_ptr<VeskScript::ScriptEvent> AfterTavrinApply = std::make_shared<VeskScript::ScriptEvent>();

    // Adds the binding, or replaces the expression of a key bound before (which keeps its place).
    void Bind(const std::string& key, const std::string& expression);
    void Apply();

    // The script line of one binding for a stored value; none when the value cannot enter it
    // as one literal (the reason in `why`).
    static std::optional<std::string> BindingLine(const std::string& upperKey, const std::string& expression,
                                                  const std::string& value, std::string& why);

    ~TavrinConfigMapper() override;
    void Awake() override { _instance = this; }

private:
    static inline TavrinConfigMapper* _instance = nullptr;
    // In the order keys were first bound.
    std::vector<std::pair<std::string, std::string>> _expressions;
};
