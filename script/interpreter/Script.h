#pragma once
// One text of the script language: built into a syntax tree once, then run any number of times
// against a context (the global one unless told otherwise).
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/reflect/Value.h"

namespace antlr4 {
class ParserRuleContext;
class Parser;
}

namespace VeskScript {

class ASTNode;
class AstTree;
class ScriptContext;

class Script {
public:
    enum CompileOptions : std::uint32_t {
        Default = 0,       // compile in the constructor; a list of statements
        DebugCompile = 1,  // log the parse tree after parsing
        Verbose = 2,       // the dump also shows rules with one child or none
        LastMinute = 4,    // compile at the first Run
        Expression = 8,    // one expression
        Assignment = 16,   // one assignment (configuration patches)
    };

    // Compiles at once unless LastMinute is set; "Failed Parsing script" and "Failed Building
    // Script AST" reach the caller as ScriptErrors with their cause.
    explicit Script(std::string sourceCode, std::uint32_t options = Default);
    ~Script();
    Script(Script&&) noexcept;
    Script& operator=(Script&&) noexcept;

    // Builds the tree once; later calls do nothing. After a failure the text stays, so the
    // next Run tries again (and fails again).
    void Compile();
    // Compiles if needed and evaluates; an evaluation error leaves as a ScriptError after the
    // nodes have logged their lines.
    void Run(ScriptContext* context = nullptr);
    // Like Run, and gives the value of an Expression script (none for the other kinds).
    engine::Value Evaluate(ScriptContext* context = nullptr);

    // The parse-tree dump: rule names of contexts with several children (all with Verbose),
    // tokens as their text.
    void DumpAST(antlr4::ParserRuleContext* context, std::ostream& out, int indentLevel, const antlr4::Parser& parser) const;

    bool IsCompiled() const { return _rootNode != nullptr; }
    const std::optional<std::string>& SourceCode() const { return _sourceCode; }
    ASTNode* Root() const { return _rootNode; }

private:
    std::optional<std::string> _sourceCode;
    std::uint32_t _options;
    std::shared_ptr<AstTree> _tree;
    ASTNode* _rootNode = nullptr;
    // The slots a run needs for the scopes under the top scope.
    std::uint32_t _frameSize = 0;
};

}  // namespace VeskScript
