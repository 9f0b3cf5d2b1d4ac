#pragma once
// Runs scripts in a context of their own (or the global one) and reads what they left.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/TypeInfo.h"
#include "script/interpreter/Script.h"
#include "script/interpreter/ScriptContext.h"
#include "script/interpreter/ScriptError.h"
#include "tests/script/interpreter/TestTypes.h"
#include "tests/support/EngineTest.h"

namespace pf::test {

class ScriptTestBase : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::Test::RegisterTestTypes();
        context = std::make_unique<VeskScript::ScriptContext>();
    }

    // Runs statements in this test's context.
    void Run(const std::string& text) { VeskScript::Script(text).Run(context.get()); }
    // The value of one expression.
    engine::Value Eval(const std::string& text) {
        return VeskScript::Script(text, VeskScript::Script::Expression).Evaluate(context.get());
    }
    // A variable the scripts left in this test's context.
    engine::Value Var(const std::string& name) {
        VeskScript::LocalVariable* v = context->TopScope().GetVariable(name);
        return v ? v->currentValue : engine::Value();
    }
    // "System.Int64 7": the exact type and the text of a value.
    static std::string Show(const engine::Value& v) {
        if (v.IsNone()) return "null";
        return v.Type()->FullName() + " " + engine::Convert::ToText(v);
    }
    // The root message of the failure a script raises, or "" when it raises none.
    std::string Failure(const std::string& text, bool expression = false) {
        try {
            if (expression) Eval(text);
            else Run(text);
        } catch (const VeskScript::ScriptError& e) {
            return e.RootMessage();
        }
        return "";
    }
    std::string TopFailure(const std::string& text) {
        try {
            Run(text);
        } catch (const VeskScript::ScriptError& e) {
            return e.Message();
        }
        return "";
    }

    // One row of a table: a script and what it gives. With `var` set, the text runs and the
    // variable is shown; without, the text is one expression. A failing script gives its root
    // failure's text.
    struct Case {
        const char* text;
        const char* var;
        const char* expected;
    };
    void Check(const Case& c) {
        std::string got;
        try {
            if (c.var) {
                context = std::make_unique<VeskScript::ScriptContext>();
                Run(c.text);
                got = Show(Var(c.var));
            } else {
                got = Show(Eval(c.text));
            }
        } catch (const VeskScript::ScriptError& e) {
            got = e.RootMessage();
        }
        EXPECT_EQ(got, c.expected) << c.text;
    }
    template <size_t N>
    void CheckAll(const Case (&cases)[N]) {
        engine::ScopedLogCapture quiet;  // the error lines of failing rows
        for (const Case& c : cases) Check(c);
    }

    std::unique_ptr<VeskScript::ScriptContext> context;
};

}  // namespace pf::test
