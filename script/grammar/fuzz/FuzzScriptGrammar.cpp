// Random text through the script lexer and the parser's three entry rules, a default visit of
// whatever tree comes back, and a build and run of it by the interpreter. Any crash, sanitizer
// report or hang is a fault: broken or hostile text must end in syntax errors, a refusal or a
// script error.
#include "script/grammar/ScriptBaseVisitor.h"
#include "script/grammar/ScriptSource.h"
#include "script/interpreter/fuzz/FuzzScriptRun.h"

#include "engine/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using VeskScript::ScriptSource;
using EntryRule = ScriptSource::EntryRule;

// Every context dispatches to its visit, every child is visited, and every child knows its parent.
class WholeTreeVisitor : public VeskScript::ScriptBaseVisitor {
public:
    antlrcpp::Any visitChildren(antlr4::tree::ParseTree* node) override {
        for (antlr4::tree::ParseTree* child : node->children) {
            if (child->parent != node) __builtin_trap();
        }
        return ScriptBaseVisitor::visitChildren(node);
    }
    antlrcpp::Any visitTerminal(antlr4::tree::TerminalNode* node) override {
        if (node->getSymbol() == nullptr) __builtin_trap();
        return defaultResult();
    }
};

void Parse(ScriptSource& source, EntryRule entry) {
    source.ParseTokens(entry);
    antlr4::ParserRuleContext* tree = source.Tree();
    if (tree == nullptr) {
        if (!source.Refused()) __builtin_trap();  // a tree or a reason, always
        return;
    }
    WholeTreeVisitor visitor;
    visitor.visit(tree);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);  // syntax errors are the normal case here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ScriptSource source = ScriptSource::Lex(text);
    if (source.Refused()) return 0;
    for (EntryRule entry : {EntryRule::StatementList, EntryRule::Expression, EntryRule::Assignment}) {
        Parse(source, entry);
    }
    // Then what parses is built and run, within the interpreter's limits.
    VeskScript::FuzzCompileAndRun(text);
    return 0;
}
