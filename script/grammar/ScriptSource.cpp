#include "script/grammar/ScriptSource.h"

#include "engine/log/Log.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

namespace VeskScript {

namespace {

// Warnings logged per compilation; past this, one summary line, so that a broken remote text
// cannot flood the log.
constexpr size_t MaxLoggedErrors = 50;

constexpr size_t NotFound = static_cast<size_t>(-1);

// Offset of the first byte that does not belong to well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF), or NotFound.
size_t FirstInvalidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80;   // allowed range of the second byte
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;    // overlong
            if (lead == 0xED) high = 0x9F;   // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;    // overlong
            if (lead == 0xF4) high = 0x8F;   // past U+10FFFF
        } else {
            return i;
        }
        if (size - i < length) return i;
        if (bytes[i + 1] < low || bytes[i + 1] > high) return i;
        for (size_t k = 2; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) return i;
        }
        i += length;
    }
    return NotFound;
}

bool Opens(size_t type) {
    return type == CSharpLexer::OPEN_PARENS || type == CSharpLexer::OPEN_BRACKET || type == CSharpLexer::OPEN_BRACE;
}

bool Closes(size_t type) {
    return type == CSharpLexer::CLOSE_PARENS || type == CSharpLexer::CLOSE_BRACKET || type == CSharpLexer::CLOSE_BRACE;
}

}  // namespace

class ScriptSource::ErrorCollector final : public antlr4::BaseErrorListener {
public:
    void syntaxError(antlr4::Recognizer*, antlr4::Token*, size_t line, size_t column, const std::string& message,
                     std::exception_ptr) override {
        if (_errors.size() < MaxLoggedErrors) {
            engine::Log::Warningf("Script syntax error at line {}:{}: {}", line, column, message);
        }
        _errors.push_back({line, column, message});
    }

    void LogSummary() {
        if (_errors.size() > MaxLoggedErrors && _errors.size() != _summarised) {
            engine::Log::Warningf("Script syntax errors: {} more not shown", _errors.size() - MaxLoggedErrors);
            _summarised = _errors.size();
        }
    }

    const std::vector<SyntaxError>& Errors() const { return _errors; }

private:
    std::vector<SyntaxError> _errors;
    size_t _summarised = 0;
};

namespace {

// Thrown out of the grammar runtime when a bound is crossed; the rule functions catch only
// recognition errors, and the runtime's own state is restored by its scope guards.
struct LimitCrossed {
    enum Kind { RuleDepth, PredictionWork } kind;
};

}  // namespace

// The generated prediction with a budget on its work. Prediction answers most decisions from
// its shared cache; what the cache lacks it computes by closure over the grammar's network, and a
// few shapes of text (long chains of casts, say) make that super-linear in the text.
class ScriptSource::GuardedSimulator final : public antlr4::atn::ParserATNSimulator {
public:
    using antlr4::atn::ParserATNSimulator::ParserATNSimulator;

    void Budget(size_t steps) {
        _left = steps;
    }

protected:
    void closure_(std::shared_ptr<antlr4::atn::ATNConfig> const& config, antlr4::atn::ATNConfigSet* configs,
                  antlr4::atn::ATNConfig::Set& closureBusy, bool collectPredicates, bool fullCtx, int depth,
                  bool treatEofAsEpsilon) override {
        if (_left == 0) throw LimitCrossed{LimitCrossed::PredictionWork};
        --_left;
        ParserATNSimulator::closure_(config, configs, closureBusy, collectPredicates, fullCtx, depth,
                                     treatEofAsEpsilon);
    }

private:
    size_t _left = 0;
};

// The generated parser with a bound on the rule calls open at once, and the guarded prediction.
// The generated rule functions call no virtual on exit, so the open contexts are tracked
// lazily: on entry to a rule, everything above the current context (its parent) has returned.
class ScriptSource::GuardedParser final : public CSharpParser {
public:
    explicit GuardedParser(antlr4::TokenStream* input) : CSharpParser(input) {
        auto* generated = getInterpreter<antlr4::atn::ParserATNSimulator>();
        auto* guarded = new GuardedSimulator(this, getATN(), generated->decisionToDFA,
                                             generated->getSharedContextCache());
        delete _interpreter;  // the generated destructor deletes whatever is here
        _interpreter = guarded;
        _simulator = guarded;
    }

    GuardedSimulator& Simulator() { return *_simulator; }

    void enterRule(antlr4::ParserRuleContext* context, size_t state, size_t ruleIndex) override {
        while (!_open.empty() && _open.back() != _ctx) {
            _open.pop_back();
        }
        // Thrown before the rule function sets up its exit, so the enclosing rules unwind in order.
        if (_open.size() >= MaxRuleDepth) throw LimitCrossed{LimitCrossed::RuleDepth};
        _open.push_back(context);
        CSharpParser::enterRule(context, state, ruleIndex);
    }

    // A labelled alternative replaces its rule's context with the label's.
    void enterOuterAlt(antlr4::ParserRuleContext* context, size_t alternative) override {
        if (!_open.empty() && _open.back() == _ctx) {
            _open.back() = context;
        }
        CSharpParser::enterOuterAlt(context, alternative);
    }

    void Restart() {
        reset();  // also seeks the token stream back to its start
        _open.clear();
    }

private:
    GuardedSimulator* _simulator = nullptr;
    std::vector<antlr4::ParserRuleContext*> _open;
};

ScriptSource::ScriptSource() : _collector(std::make_unique<ErrorCollector>()) {}
ScriptSource::ScriptSource(ScriptSource&& other) noexcept
    : _collector(std::move(other._collector)),
      _input(std::move(other._input)),
      _lexer(std::move(other._lexer)),
      _tokens(std::move(other._tokens)),
      _parser(std::move(other._parser)),
      _tree(std::exchange(other._tree, nullptr)),
      _refusal(std::move(other._refusal)) {}
ScriptSource::~ScriptSource() = default;

ScriptSource& ScriptSource::operator=(ScriptSource&& other) noexcept {
    if (this != &other) {
        // The old parse goes first, each part before what it points at.
        _parser.reset();
        _tokens.reset();
        _lexer.reset();
        _input.reset();
        _collector = std::move(other._collector);
        _input = std::move(other._input);
        _lexer = std::move(other._lexer);
        _tokens = std::move(other._tokens);
        _parser = std::move(other._parser);
        _tree = std::exchange(other._tree, nullptr);
        _refusal = std::move(other._refusal);
    }
    return *this;
}

const std::vector<SyntaxError>& ScriptSource::Errors() const {
    static const std::vector<SyntaxError> none;
    return _collector ? _collector->Errors() : none;
}

CSharpParser* ScriptSource::Parser() const { return _parser.get(); }

void ScriptSource::Refuse(std::string why) {
    _refusal = std::move(why);
    _tree = nullptr;
}

ScriptSource ScriptSource::Parse(std::string_view text, EntryRule entry) {
    ScriptSource source = Lex(text);
    source.ParseTokens(entry);
    return source;
}

ScriptSource ScriptSource::Lex(std::string_view text) {
    ScriptSource source;
    if (text.size() > MaxTextBytes) {
        source.Refuse(fmt::format("Script text is {} bytes, over the limit of {}", text.size(), MaxTextBytes));
        return source;
    }
    if (size_t bad = FirstInvalidUtf8(text); bad != NotFound) {
        source.Refuse(fmt::format("Script text is not valid UTF-8 (byte {})", bad));
        return source;
    }
    try {
        source._input = std::make_unique<antlr4::ANTLRInputStream>(std::string(text));
        source._lexer = std::make_unique<CSharpLexer>(source._input.get());
        source._lexer->removeErrorListeners();
        source._lexer->addErrorListener(source._collector.get());
        source._tokens = std::make_unique<antlr4::CommonTokenStream>(source._lexer.get());
        source._tokens->fill();
    } catch (const std::exception& e) {
        source.Refuse(fmt::format("Script text could not be lexed: {}", e.what()));
        return source;
    }
    source._collector->LogSummary();

    size_t depth = 0;
    for (antlr4::Token* token : source._tokens->getTokens()) {
        if (token->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
        const size_t type = token->getType();
        if (Opens(type)) {
            if (++depth > MaxBracketDepth) {
                source.Refuse(fmt::format("Script nested deeper than {} brackets at line {}", MaxBracketDepth,
                                          token->getLine()));
                return source;
            }
        } else if (Closes(type) && depth > 0) {
            --depth;
        }
    }
    return source;
}

namespace {

antlr4::ParserRuleContext* RunEntry(CSharpParser& parser, ScriptSource::EntryRule entry) {
    switch (entry) {
        case ScriptSource::EntryRule::Expression: return parser.expression();
        case ScriptSource::EntryRule::Assignment: return parser.assignment();
        case ScriptSource::EntryRule::StatementList: break;
    }
    return parser.statement_list();
}

}  // namespace

void ScriptSource::ParseTokens(EntryRule entry, Prediction prediction) {
    if (Refused() || !_tokens) return;
    _tree = nullptr;
    try {
        if (!_parser) {
            _parser = std::make_unique<GuardedParser>(_tokens.get());
        } else {
            _parser->Restart();
        }
        GuardedSimulator* simulator = &_parser->Simulator();
        simulator->Budget(PredictionBudget + PredictionBudgetPerToken * _tokens->size());
        _parser->removeErrorListeners();

        if (prediction == Prediction::TwoStage) {
            _parser->setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
            simulator->setPredictionMode(antlr4::atn::PredictionMode::SLL);
            try {
                _tree = RunEntry(*_parser, entry);
                return;
            } catch (const antlr4::ParseCancellationException&) {
                // The text has an error, or needs more than SLL prediction: parse it again.
            }
            _parser->Restart();
        }

        _parser->addErrorListener(_collector.get());
        _parser->setErrorHandler(std::make_shared<antlr4::DefaultErrorStrategy>());
        simulator->setPredictionMode(prediction == Prediction::SllOnly ? antlr4::atn::PredictionMode::SLL
                                                                       : antlr4::atn::PredictionMode::LL);
        _tree = RunEntry(*_parser, entry);
        _collector->LogSummary();
    } catch (const LimitCrossed& crossed) {
        antlr4::Token* at = _parser->getCurrentToken();
        const size_t line = at != nullptr ? at->getLine() : 0;
        if (crossed.kind == LimitCrossed::RuleDepth) {
            Refuse(fmt::format("Script nested deeper than {} rule levels at line {}", MaxRuleDepth, line));
        } else {
            Refuse(fmt::format("Script too complex to parse (prediction work over budget) at line {}", line));
        }
    } catch (const std::exception& e) {
        Refuse(fmt::format("Script could not be parsed: {}", e.what()));
    }
}

}  // namespace VeskScript
