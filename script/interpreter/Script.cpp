/*
 * Turns script text into a syntax tree and evaluates that tree against a context's top scope.
 * Compile parses the text under one of three entry rules, lets BuildAstVisitor build the nodes and
 * ScopeResolver size the frame, and stores the result only when all of that has succeeded.
 * Evaluate calls Compile first, so a script made with LastMinute is built there, and then lends
 * the top scope a fresh frame of slots for the length of the run. The text and the root node
 * together tell the state: no text and no root means a script with nothing to run.
 */
#include "script/interpreter/Script.h"

#include <fmt/format.h>

#include <sstream>

#include "engine/log/Log.h"
#include "script/grammar/ScriptSource.h"
#include "script/interpreter/AstNode.h"
#include "script/interpreter/BuildAstVisitor.h"
#include "script/interpreter/ScopeResolver.h"
#include "script/interpreter/ScriptContext.h"
#include "script/interpreter/ScriptError.h"

namespace VeskScript {

namespace {
// True for the empty string as well, so an empty script takes the same path as one made of spaces.
bool Blank(const std::string& s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') return false;
    return true;
}
}  // namespace

Script::Script(std::string sourceCode, std::uint32_t options) : _sourceCode(std::move(sourceCode)), _options(options) {
    if (!(_options & LastMinute)) Compile();
}

Script::~Script() = default;
Script::Script(Script&&) noexcept = default;
Script& Script::operator=(Script&&) noexcept = default;

void Script::Compile() {
    // A missing text means the outcome is settled: the script was built, was blank, or was given
    // up for a syntax error.
    if (_rootNode || !_sourceCode) return;
    ScriptContext::GlobalContext();  // the interpreter's types and the using table
    if (Blank(*_sourceCode)) {
        // Dropping the text without setting a root makes this a script that does nothing: Evaluate
        // finds no root and gives an empty value.
        _sourceCode.reset();
        return;
    }
    // Expression is tested first, so it wins when both Expression and Assignment are set.
    ScriptSource::EntryRule entry = (_options & Expression)   ? ScriptSource::EntryRule::Expression
                      : (_options & Assignment) ? ScriptSource::EntryRule::Assignment
                                                : ScriptSource::EntryRule::StatementList;
    ScriptSource source = ScriptSource::Parse(*_sourceCode, entry);
    if (source.Refused())
        throw ScriptError("Failed Parsing script", std::make_exception_ptr(ScriptError(source.Refusal())));
    antlr4::ParserRuleContext* root = source.Tree();
    if (!root) throw ScriptError("Failed Parsing script", std::make_exception_ptr(ScriptError("No parse tree")));

    for (antlr4::tree::ErrorNode* error : BuildAstVisitor::FindChildren<antlr4::tree::ErrorNode>(root)) {
        antlr4::Token* token = error->getSymbol();
        engine::Log::Warningf("Script Syntex error line {} {}", token ? token->getLine() : 0, error->getText());
    }
    if (_options & DebugCompile) {
        std::ostringstream dump;
        DumpAST(root, dump, 0, *source.Parser());
        engine::Log::Info(dump.str());
    }

    // The tree stays in a local until the build and the slot resolution are done, so an exception
    // on the way leaves _tree, _rootNode and the text as they were.
    auto tree = std::make_shared<AstTree>();
    ASTNode* built = nullptr;
    try {
        BuildAstVisitor builder(tree);
        const auto& errors = source.Errors();
        if (!errors.empty()) {
            // Recovery may have cut a statement in two (`if (c) int x = 1;` reads as `if (c) int;`
            // and a separate `x = 1;`), so nothing from the first error on is run.
            size_t line = errors[0].Line, column = errors[0].Column;
            for (const auto& e : errors)
                if (e.Line < line || (e.Line == line && e.Column < column)) {
                    line = e.Line;
                    column = e.Column;
                }
            // A single expression or assignment has no earlier statements that could still run, so
            // the whole script is given up. Its text is dropped, which keeps later runs from
            // parsing and warning again.
            if (entry != ScriptSource::EntryRule::StatementList) {
                engine::Log::Warningf("Script not run: syntax error at line {}", line);
                _sourceCode.reset();
                return;
            }
            builder.StopAt(line, column);
        }
        built = builder.Build(root);
        _frameSize = ScopeResolver::ResolveScript(built);
        if (builder.SkippedFromLine() > 0)
            engine::Log::Warningf("Script statements from line {} on are not run: syntax error at line {}",
                                  builder.SkippedFromLine(), errors.empty() ? 0 : errors[0].Line);
    } catch (...) {
        throw ScriptError("Failed Building Script AST", std::current_exception());
    }
    _tree = std::move(tree);
    _rootNode = built;
    _sourceCode.reset();
}

void Script::Run(ScriptContext* context) { Evaluate(context); }

engine::Value Script::Evaluate(ScriptContext* context) {
    if (!context) context = &ScriptContext::GlobalContext();
    Compile();
    if (!_rootNode) return {};
    // Holds the nodes for the whole run, even if the script itself is reassigned or destroyed by
    // something it calls.
    std::shared_ptr<AstTree> alive = _tree;
    engine::Value result;
    {
        RunGuard guard;
        Frame frame(_frameSize);
        ExecutionContext& top = context->TopScope();
        // Puts the previous slots back however the block is left, also by an exception. It is
        // declared after the frame and so destroyed before it, which means the top scope never
        // points at slots that are gone; a run nested in another one gives the outer run its slots
        // back.
        struct Restore {
            ExecutionContext& top;
            LocalVariable* slots;
            ~Restore() { top.UseSlots(slots); }
        } restore{top, top.UseSlots(frame.Slots())};
        result = _rootNode->Evaluate(top);
    }
    context->TopScope().ResetFlowControl();
    ScriptContext::CleanupReferences();
    return (_options & Expression) ? result : engine::Value();
}

void Script::DumpAST(antlr4::ParserRuleContext* context, std::ostream& out, int indentLevel, const antlr4::Parser& parser) const {
    if (!context) return;
    const auto& names = parser.getRuleNames();
    size_t index = context->getRuleIndex();
    std::string name = index < names.size() ? names[index] : "?";
    size_t count = context->children.size();
    if (count > 1 || (_options & Verbose)) out << std::string(static_cast<size_t>(indentLevel), ' ') << name << "\n";
    // Only a rule with two or more children indents them, so a chain of rules with one child each
    // stays in one column instead of drifting right by 4 spaces a level.
    int childIndent = count >= 2 ? indentLevel + 4 : indentLevel;
    for (antlr4::tree::ParseTree* child : context->children) {
        if (auto* rule = dynamic_cast<antlr4::ParserRuleContext*>(child)) {
            DumpAST(rule, out, childIndent, parser);
        } else {
            out << std::string(static_cast<size_t>(childIndent), ' ') << child->getText() << "\n";
        }
    }
}

}  // namespace VeskScript
