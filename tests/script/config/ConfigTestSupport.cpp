/*
 * Prepares the process-wide script state for each configuration test, reads script variables back
 * as text, and signs documents for the loader. Named scripts and aliases outlive a single test, so
 * they are cleared both before and after it. Variables come from the top scope of the global
 * context, and one that is absent reads the same as one holding nothing. Keys come from files
 * under PF_CONFIG_TEST_KEYS, and a missing one throws.
 */
#include "tests/script/config/ConfigTestSupport.h"

#include <sodium.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/GameTypes.h"
#include "core/ScriptTypes.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/TypeInfo.h"
#include "script/config/ConfigItem.h"
#include "script/config/ReflectionPatcher.h"
#include "script/config/SignedConfig.h"
#include "script/interpreter/Script.h"
#include "script/interpreter/ScriptContext.h"
#include "tests/script/interpreter/TestTypes.h"

namespace pf::test {

namespace {
std::string ReadKey(const char* name) {
    std::ifstream in(std::string(PF_CONFIG_TEST_KEYS) + "/" + name);
    std::string key;
    in >> key;
    // An absent file and an empty one both leave the key empty. Extraction stops at white space,
    // so a trailing line break is not part of the key.
    if (key.empty()) throw std::runtime_error(std::string("missing test key ") + name);
    return key;
}
}  // namespace

void ConfigTest::SetUp() {
    EngineTest::SetUp();
    RegisterGameTypes();
    RegisterScriptGameTypes();
    ::Test::RegisterTestTypes();
    VeskScript::ScriptContext::GlobalContext();
    ConfigScript::ClearNamedScripts();
    ReflectionPatcher::ClearAliases();
}

void ConfigTest::TearDown() {
    ConfigScript::ClearNamedScripts();
    ReflectionPatcher::ClearAliases();
    EngineTest::TearDown();
}

void ConfigTest::Run(const std::string& text) { VeskScript::Script(text).Run(); }

engine::Value ConfigTest::VarValue(const std::string& name) {
    VeskScript::LocalVariable* v = VeskScript::ScriptContext::GlobalContext().TopScope().GetVariable(name);
    return v ? v->currentValue : engine::Value();
}

std::string ConfigTest::Var(const std::string& name) {
    engine::Value v = VarValue(name);
    if (v.IsNone()) return "null";
    return v.Type()->FullName() + " " + engine::Convert::ToText(v);
}

std::string ConfigTest::Text(const std::string& name) {
    engine::Value v = VarValue(name);
    return v.IsNone() ? "null" : engine::Convert::ToText(v);
}

std::string TestPublicKey() { return ReadKey("config_test.pub"); }

std::string SignedWithTestKey(const std::string& text) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium");
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    if (!SignedConfig::FromHex(ReadKey("config_test.key"), sk, sizeof(sk))) throw std::runtime_error("bad test key");
    unsigned char sig[crypto_sign_BYTES];
    // Only the text is signed, not the "ed25519" line put before it. The length argument may be
    // null because a detached signature has a fixed size: 64 bytes, 128 hexadecimal digits.
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(), sk);
    return "ed25519 " + SignedConfig::ToHex(sig, sizeof(sig)) + "\n" + text;
}

}  // namespace pf::test
