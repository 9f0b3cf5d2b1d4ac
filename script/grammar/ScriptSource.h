#pragma once
// One script text, lexed and parsed with one of the three entry rules, and everything the
// parse tree needs to stay alive (the tree belongs to the parser, so it lives exactly as long
// as this object).
//
// Scripts arrive from remote configuration, so the text is bounded before the grammar runtime
// sees it (size, UTF-8, bracket nesting) and the parser's own nesting is bounded while it runs:
// broken or hostile text ends in a refusal, never a crash. Syntax errors do not refuse a text;
// they are collected with their position and logged as warnings, and the tree holds whatever
// the runtime's error recovery made of the text. Nothing here throws.
#include "script/grammar/ScriptGrammar.h"
#include "script/grammar/SyntaxError.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VeskScript {

class ScriptSource {
public:
    enum class EntryRule {
        StatementList,  // a script
        Expression,     // a configuration value
        Assignment,     // a configuration patch
    };

    // How the parser predicts. TwoStage is the game's: the fast SLL mode, giving up at the first
    // error, then the full LL mode with error recovery only when that fails. The others serve
    // tests and benchmarks; both recover from errors like the second stage.
    enum class Prediction { TwoStage, SllOnly, LlOnly };

    static constexpr size_t MaxTextBytes = 256 * 1024;
    // Each bracket costs the parser a score of nested rule calls, and its adaptive prediction
    // can look through a whole nest at once, so the nesting is checked on the tokens first.
    static constexpr size_t MaxBracketDepth = 64;
    // Rule calls open at once, a backstop for nesting without brackets (long chains of prefix
    // operators, else-if ladders, nested lambdas).
    static constexpr size_t MaxRuleDepth = 2000;
    // Work of the parser's adaptive prediction beyond what its shared cache answers (closure
    // steps over the grammar), for both stages together. A cold 1,000-line script takes some
    // 50,000 in SLL mode and 330,000 in LL mode; a chain of a few hundred casts takes millions,
    // growing with the square of its length.
    static constexpr size_t PredictionBudget = 1'000'000;
    static constexpr size_t PredictionBudgetPerToken = 8;

    // Checks, lexes and parses the text.
    static ScriptSource Parse(std::string_view text, EntryRule entry = EntryRule::StatementList);

    // The two steps of Parse, apart for benchmarks and tests: Lex checks and lexes the text
    // (all of it, so the token stream is filled); ParseTokens parses the tokens from the start,
    // replacing any earlier tree.
    static ScriptSource Lex(std::string_view text);
    void ParseTokens(EntryRule entry, Prediction prediction = Prediction::TwoStage);

    ScriptSource(ScriptSource&&) noexcept;
    ScriptSource& operator=(ScriptSource&&) noexcept;
    ~ScriptSource();

    // Why the text was refused; empty when it was not. A refused text has no tree.
    bool Refused() const { return !_refusal.empty(); }
    const std::string& Refusal() const { return _refusal; }

    // The root context of the entry rule; null when refused or not parsed yet.
    antlr4::ParserRuleContext* Tree() const { return _tree; }
    // Lexer and parser errors in the order they were reported.
    const std::vector<SyntaxError>& Errors() const;

    // Every token on every channel (null when refused before lexing).
    antlr4::CommonTokenStream* Tokens() const { return _tokens.get(); }
    CSharpLexer* Lexer() const { return _lexer.get(); }
    // Null until ParseTokens; its rule names name the tree's contexts.
    CSharpParser* Parser() const;

private:
    ScriptSource();
    void Refuse(std::string why);

    class ErrorCollector;
    class GuardedSimulator;
    class GuardedParser;

    // Declared in dependency order: each is destroyed before what it points at.
    std::unique_ptr<ErrorCollector> _collector;
    std::unique_ptr<antlr4::ANTLRInputStream> _input;
    std::unique_ptr<CSharpLexer> _lexer;
    std::unique_ptr<antlr4::CommonTokenStream> _tokens;
    std::unique_ptr<GuardedParser> _parser;
    antlr4::ParserRuleContext* _tree = nullptr;
    std::string _refusal;
};

}  // namespace VeskScript
