#pragma once
// Scripts in the global context over a small scene, and configurations signed with the test
// key pair that the build makes.
#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/Value.h"
#include "tests/support/EngineTest.h"

namespace pf::test {

class ConfigTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Runs statements in the global context (a failure leaves as a ScriptError).
    static void Run(const std::string& text);
    // A top-level variable of the global context, as "System.Int32 3" (or "null").
    static std::string Var(const std::string& name);
    static engine::Value VarValue(const std::string& name);
    // Its text alone ("3"), where the exact integer type does not matter.
    static std::string Text(const std::string& name);
};

// The test key pair's public key, in hexadecimal.
std::string TestPublicKey();
// The document the server serves: the text signed with the test key pair's secret key.
std::string SignedWithTestKey(const std::string& text);

}  // namespace pf::test
