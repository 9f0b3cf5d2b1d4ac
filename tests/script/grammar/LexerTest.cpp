// The script lexer: token types and channels for the language's particular points, its
// vocabulary against the numbering the interpreter and the configuration tools rely on, and its
// recovery from text that no rule matches.
#include "TreeText.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VeskScript {
namespace {

using Testing::OneLine;
using Testing::TokenText;

// A script text and the tokens expected from it. Each token is written as its type name, its text
// in single quotes and, when it is not on the default channel, a slash and the channel number: 1
// for white space, 2 for comments, 3 for directives. So "x // c" ends in WHITESPACES' '/1
// SINGLE_LINE_COMMENT'// c'/2. The end-of-file token is not written.
struct TokenCase {
    const char* text;
    const char* tokens;
};

// A case is named by what it lexes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << OneLine(c.text); }

// The cases rest on ANTLR's choice of rule: the longest match wins, and between equal lengths the
// rule defined first. That is why "function" is a keyword while "functions" and "@function" are
// names, and why a new rule can change how seemingly unrelated text is split.
class LexerTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(LexerTokens, TypesTextsAndChannels) {
    engine::ScopedLogCapture log;
    ScriptSource source = ScriptSource::Lex(GetParam().text);
    // A refused source is something other than one with errors, so it is ruled out first, with its
    // reason shown on failure.
    ASSERT_FALSE(source.Refused()) << source.Refusal();
    EXPECT_EQ(TokenText(source), GetParam().tokens);
    EXPECT_TRUE(source.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Script, LexerTokens, ::testing::Values(
    // Scene paths are names; a division between names needs white space before the '/'.
    TokenCase{"a/b/c", "IDENTIFIER'a/b/c'"},
    TokenCase{"a / b", "IDENTIFIER'a' WHITESPACES' '/1 DIV'/' WHITESPACES' '/1 IDENTIFIER'b'"},
    TokenCase{"x/2", "IDENTIFIER'x/2'"},
    TokenCase{"10/x", "INTEGER_LITERAL'10' DIV'/' IDENTIFIER'x'"},
    TokenCase{"x/ y", "IDENTIFIER'x/' WHITESPACES' '/1 IDENTIFIER'y'"},
    TokenCase{"x// note", "IDENTIFIER'x//' WHITESPACES' '/1 IDENTIFIER'note'"},
    // '$' and '@' may start a name; '$' cannot go on one.
    TokenCase{"$x @x a$b", "IDENTIFIER'$x' WHITESPACES' '/1 IDENTIFIER'@x' WHITESPACES' '/1 IDENTIFIER'a' IDENTIFIER'$b'"},
    TokenCase{"$\"a{b}\"", "IDENTIFIER'$' REGULAR_STRING'\"a{b}\"'"},
    TokenCase{"\xE5\x86\x9C\xE5\x9C\xBA = \xCE\xB1\xCE\xB2;",
              "IDENTIFIER'\xE5\x86\x9C\xE5\x9C\xBA' WHITESPACES' '/1 ASSIGNMENT'=' WHITESPACES' '/1 "
              "IDENTIFIER'\xCE\xB1\xCE\xB2' SEMICOLON';'"},
    // Keywords, and the C# words that are names here.
    TokenCase{"function functions @function", "FUNCTION'function' WHITESPACES' '/1 IDENTIFIER'functions' WHITESPACES' '/1 IDENTIFIER'@function'"},
    TokenCase{"this class static get yield goto", "IDENTIFIER'this' WHITESPACES' '/1 IDENTIFIER'class' WHITESPACES' '/1 "
              "IDENTIFIER'static' WHITESPACES' '/1 IDENTIFIER'get' WHITESPACES' '/1 IDENTIFIER'yield' WHITESPACES' '/1 IDENTIFIER'goto'"},
    TokenCase{"null true var when __arglist void", "NULL'null' WHITESPACES' '/1 TRUE'true' WHITESPACES' '/1 VAR'var' "
              "WHITESPACES' '/1 WHEN'when' WHITESPACES' '/1 ARGLIST'__arglist' WHITESPACES' '/1 VOID'void'"},
    // Numbers.
    TokenCase{"1.5#3", "HUGENUMBER_LITERAL'1.5#3'"},
    TokenCase{"1.5# y", "REAL_LITERAL'1.5' SHARP'#' DIRECTIVE_WHITESPACES' '/1 CONDITIONAL_SYMBOL'y'/3"},
    TokenCase{"1#3", "INTEGER_LITERAL'1' SHARP'#' DIGITS'3'/3"},
    TokenCase{"1.ToString", "LITERAL_ACCESS'1.ToString'"},
    TokenCase{"1.5f 1e5 .5 2d", "REAL_LITERAL'1.5f' WHITESPACES' '/1 REAL_LITERAL'1e5' WHITESPACES' '/1 REAL_LITERAL'.5' "
              "WHITESPACES' '/1 REAL_LITERAL'2d'"},
    TokenCase{"10UL 10lu 0x1Fu", "INTEGER_LITERAL'10UL' WHITESPACES' '/1 INTEGER_LITERAL'10lu' WHITESPACES' '/1 HEX_INTEGER_LITERAL'0x1Fu'"},
    TokenCase{"0x", "INTEGER_LITERAL'0' IDENTIFIER'x'"},
    TokenCase{"x.5", "IDENTIFIER'x' REAL_LITERAL'.5'"},
    // Texts keep their quotes and escapes.
    TokenCase{"\"a\\\"b\" @\"c\"\"d\" 'x' '\\n'", "REGULAR_STRING'\"a\\\"b\"' WHITESPACES' '/1 VERBATIUM_STRING'@\"c\"\"d\"' "
              "WHITESPACES' '/1 CHARACTER_LITERAL''x'' WHITESPACES' '/1 CHARACTER_LITERAL''\\n''"},
    // No '>>', '>>=' or '=>' token.
    TokenCase{"a >> b", "IDENTIFIER'a' WHITESPACES' '/1 GT'>' GT'>' WHITESPACES' '/1 IDENTIFIER'b'"},
    TokenCase{"a >>= b", "IDENTIFIER'a' WHITESPACES' '/1 GT'>' OP_GE'>=' WHITESPACES' '/1 IDENTIFIER'b'"},
    TokenCase{"x => y", "IDENTIFIER'x' WHITESPACES' '/1 ASSIGNMENT'=' GT'>' WHITESPACES' '/1 IDENTIFIER'y'"},
    TokenCase{"?? ?. :: -> ++ -- && || == != <= >= += -= *= /= %= &= |= ^= << <<=",
              "OP_COALESCING'?" "?' WHITESPACES' '/1 INTERR'?' DOT'.' WHITESPACES' '/1 DOUBLE_COLON'::' WHITESPACES' '/1 "
              "OP_PTR'->' WHITESPACES' '/1 OP_INC'++' WHITESPACES' '/1 OP_DEC'--' WHITESPACES' '/1 OP_AND'&&' "
              "WHITESPACES' '/1 OP_OR'||' WHITESPACES' '/1 OP_EQ'==' WHITESPACES' '/1 OP_NE'!=' WHITESPACES' '/1 "
              "OP_LE'<=' WHITESPACES' '/1 OP_GE'>=' WHITESPACES' '/1 OP_ADD_ASSIGNMENT'+=' WHITESPACES' '/1 "
              "OP_SUB_ASSIGNMENT'-=' WHITESPACES' '/1 OP_MULT_ASSIGNMENT'*=' WHITESPACES' '/1 OP_DIV_ASSIGNMENT'/=' "
              "WHITESPACES' '/1 OP_MOD_ASSIGNMENT'%=' WHITESPACES' '/1 OP_AND_ASSIGNMENT'&=' WHITESPACES' '/1 "
              "OP_OR_ASSIGNMENT'|=' WHITESPACES' '/1 OP_XOR_ASSIGNMENT'^=' WHITESPACES' '/1 OP_LEFT_SHIFT'<<' "
              "WHITESPACES' '/1 OP_LEFT_SHIFT_ASSIGNMENT'<<='"},
    // Comments go to channel 2; a doc comment beats a plain one.
    TokenCase{"// c\n/* d */ /** e */ /// f", "SINGLE_LINE_COMMENT'// c'/2 WHITESPACES'\n'/1 DELIMITED_COMMENT'/* d */'/2 "
              "WHITESPACES' '/1 DELIMITED_DOC_COMMENT'/** e */'/2 WHITESPACES' '/1 SINGLE_LINE_DOC_COMMENT'/// f'/2"},
    TokenCase{"/* a */ b */", "DELIMITED_COMMENT'/* a */'/2 WHITESPACES' '/1 IDENTIFIER'b' WHITESPACES' '/1 STAR'*' DIV'/'"},
    TokenCase{"a /* b", "IDENTIFIER'a' WHITESPACES' '/1 DIV'/' STAR'*' WHITESPACES' '/1 IDENTIFIER'b'"},
    // A '#' turns the rest of its line into a directive line on channel 3; only the '#' itself
    // stays on the default channel.
    TokenCase{"#region Shop\nx = 1;", "SHARP'#' REGION'region '/3 TEXT'Shop'/3 DIRECTIVE_NEW_LINE'\n'/3 IDENTIFIER'x' "
              "WHITESPACES' '/1 ASSIGNMENT'=' WHITESPACES' '/1 INTEGER_LITERAL'1' SEMICOLON';'"},
    TokenCase{"#if DEBUG && !(X == \"s\") // c\n", "SHARP'#' IF'if'/3 DIRECTIVE_WHITESPACES' '/1 CONDITIONAL_SYMBOL'DEBUG'/3 "
              "DIRECTIVE_WHITESPACES' '/1 OP_AND'&&'/3 DIRECTIVE_WHITESPACES' '/1 BANG'!'/3 OPEN_PARENS'('/3 "
              "CONDITIONAL_SYMBOL'X'/3 DIRECTIVE_WHITESPACES' '/1 OP_EQ'=='/3 DIRECTIVE_WHITESPACES' '/1 "
              "STRING'\"s\"'/3 CLOSE_PARENS')'/3 DIRECTIVE_WHITESPACES' '/1 SINGLE_LINE_COMMENT'// c'/2 "
              "DIRECTIVE_NEW_LINE'\n'/3"},
    TokenCase{"#pragma warning disable\r\n#line 7 hidden", "SHARP'#' PRAGMA'pragma '/3 TEXT'warning disable'/3 "
              "DIRECTIVE_NEW_LINE'\r\n'/3 SHARP'#' LINE'line'/3 DIRECTIVE_WHITESPACES' '/1 DIGITS'7'/3 "
              "DIRECTIVE_WHITESPACES' '/1 DIRECTIVE_HIDDEN'hidden'/3"},
    // U+00EF U+00BB U+00BF (a byte-order mark read as Latin-1) is a token of its own before white
    // space, and the start of a name before a letter.
    TokenCase{"\xC3\xAF\xC2\xBB\xC2\xBF x", "BYTE_ORDER_MARK'\xC3\xAF\xC2\xBB\xC2\xBF' WHITESPACES' '/1 IDENTIFIER'x'"},
    TokenCase{"\xC3\xAF\xC2\xBB\xC2\xBFx", "IDENTIFIER'\xC3\xAF\xC2\xBB\xC2\xBFx'"}));

TEST(Lexer, TextOfCommentsAndWhiteSpaceGivesOnlyTheEndOnTheDefaultChannel) {
    ScriptSource source = ScriptSource::Lex("  // note\n/* more */\t\n");
    ASSERT_FALSE(source.Refused());
    std::vector<antlr4::Token*> visible;
    // The token list holds the tokens of every channel, so comments and white space have to be
    // filtered out here, much as the parser does by reading the default channel alone.
    for (antlr4::Token* token : source.Tokens()->getTokens()) {
        if (token->getChannel() == antlr4::Token::DEFAULT_CHANNEL) visible.push_back(token);
    }
    // The end-of-file token is itself on the default channel, so a script with no code still gives
    // the parser one token.
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0]->getType(), antlr4::Token::EOF);
}

TEST(Lexer, UtfByteOrderMarkOfAFileIsNotPartOfTheScript) {
    // These three bytes are U+FEFF in UTF-8, the real mark at the start of a file. It is dropped
    // before lexing and gives no token, unlike the three separate characters in the last cases
    // above, which reach the lexer.
    ScriptSource source = ScriptSource::Lex("\xEF\xBB\xBFx = 1;");
    ASSERT_FALSE(source.Refused());
    EXPECT_EQ(TokenText(source), "IDENTIFIER'x' WHITESPACES' '/1 ASSIGNMENT'=' WHITESPACES' '/1 INTEGER_LITERAL'1' SEMICOLON';'");
}

TEST(Lexer, InterpolationStateStaysAtItsStartValues) {
    // Nothing enters the interpolation modes, so braces and colons leave the members alone.
    ScriptSource source = ScriptSource::Lex("$\"{a:b}\" { x: } } :");
    ASSERT_FALSE(source.Refused());
    CSharpLexer& lexer = *source.Lexer();
    EXPECT_EQ(lexer.interpolatedStringLevel, 0);
    EXPECT_TRUE(lexer.interpolatedVerbatiums.empty());
    EXPECT_TRUE(lexer.curlyLevels.empty());
    EXPECT_FALSE(lexer.verbatium);
    // The mode is an index into the mode names, so looking it up gives a readable failure instead
    // of a bare number.
    EXPECT_EQ(lexer.getModeNames().at(lexer.mode), "DEFAULT_MODE");
}

// A text with characters no rule accepts. Lines are counted from 1 and columns from 0, so the
// quote in "s = \"abc" is reported at 1:4. A line break inside the dropped text appears in the
// message as a backslash and an n.
struct RecoveryCase {
    const char* text;
    const char* tokens;   // what the parser could see afterwards (all channels)
    const char* errors;   // "line:column message", one a line
};

void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << OneLine(c.text); }

class LexerRecovery : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(LexerRecovery, DropsWhatNoRuleMatchesAndReportsIt) {
    engine::ScopedLogCapture log;
    ScriptSource source = ScriptSource::Lex(GetParam().text);
    // Text that matches no rule is not grounds for refusal: the lexer drops it, records an error
    // and goes on, so the tokens after it can still be checked.
    ASSERT_FALSE(source.Refused());
    EXPECT_EQ(TokenText(source), GetParam().tokens);
    std::string errors;
    for (const SyntaxError& error : source.Errors()) {
        errors += std::to_string(error.Line) + ":" + std::to_string(error.Column) + " " + error.Message + "\n";
    }
    EXPECT_EQ(errors, GetParam().errors);
    // Each recorded error is also logged, as exactly one warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), static_cast<int>(source.Errors().size()));
}

// In "c = 'ab'; d" the literal opens at column 4, takes a and fails at b, so 'ab is dropped. The
// quote at column 7 then opens another literal, takes the semicolon and fails at the space, which
// drops all three characters. The semicolon is therefore missing from the tokens, and d follows
// directly. In the directive case '=' can only begin "==", so the match fails at the space and
// takes it along: no white space token stands before b.
INSTANTIATE_TEST_SUITE_P(Script, LexerRecovery, ::testing::Values(
    // An unterminated string is dropped through its line break.
    RecoveryCase{"s = \"abc\nx = 1;", "IDENTIFIER's' WHITESPACES' '/1 ASSIGNMENT'=' WHITESPACES' '/1 IDENTIFIER'x' "
                 "WHITESPACES' '/1 ASSIGNMENT'=' WHITESPACES' '/1 INTEGER_LITERAL'1' SEMICOLON';'",
                 "1:4 token recognition error at: '\"abc\\n'\n"},
    // The text scanned for the failed token goes with the character at which the match failed.
    RecoveryCase{"c = 'ab'; d", "IDENTIFIER'c' WHITESPACES' '/1 ASSIGNMENT'=' WHITESPACES' '/1 IDENTIFIER'd'",
                 "1:4 token recognition error at: ''ab'\n1:7 token recognition error at: ''; '\n"},
    // A character no rule starts with goes alone.
    RecoveryCase{"a\n  = `1;", "IDENTIFIER'a' WHITESPACES'\n  '/1 ASSIGNMENT'=' WHITESPACES' '/1 INTEGER_LITERAL'1' SEMICOLON';'",
                 "2:4 token recognition error at: '`'\n"},
    // Inside a directive line, on a line the parser never sees.
    RecoveryCase{"# a = b\nc", "SHARP'#' DIRECTIVE_WHITESPACES' '/1 CONDITIONAL_SYMBOL'a'/3 DIRECTIVE_WHITESPACES' '/1 "
                 "CONDITIONAL_SYMBOL'b'/3 DIRECTIVE_NEW_LINE'\n'/3 IDENTIFIER'c'",
                 "1:4 token recognition error at: '= '\n"}));

// The numbering of the token types, which the parser's vocabulary continues.
const std::vector<std::string>& TokenNames() {
    // The position in the list is the token type, so order matters and an entry may only be
    // inserted where the grammar numbers it. Slot 0 is empty because types start at 1. Types 1 to
    // 134 are those of the lexer; from DYNAMIC, 135, to YIELD, 192, the names belong to the
    // parser's vocabulary alone.
    static const std::vector<std::string> names = {
        "",
        "BYTE_ORDER_MARK", "SINGLE_LINE_DOC_COMMENT", "DELIMITED_DOC_COMMENT", "SINGLE_LINE_COMMENT",
        "DELIMITED_COMMENT", "WHITESPACES", "SHARP",
        "ARGLIST", "AS", "BOOL", "BREAK", "BY", "BYTE", "CASE", "CHAR", "CONTINUE", "DECIMAL", "DEFAULT", "DO",
        "DOUBLE", "ELSE", "FALSE", "FIXED", "FLOAT", "FOR", "FOREACH", "IF", "IN", "INT", "IS", "LONG", "NEW",
        "NULL", "OBJECT", "OUT", "REF", "RETURN", "SBYTE", "SELECT", "SHORT", "STRING", "SWITCH", "TRUE",
        "TYPEOF", "UINT", "ULONG", "USHORT", "USING", "VAR", "FUNCTION", "VOID", "WHEN", "WHERE", "WHILE",
        "IDENTIFIER", "LITERAL_ACCESS", "INTEGER_LITERAL", "HEX_INTEGER_LITERAL", "REAL_LITERAL",
        "HUGENUMBER_LITERAL", "CHARACTER_LITERAL", "REGULAR_STRING", "VERBATIUM_STRING",
        "OPEN_BRACE", "CLOSE_BRACE", "OPEN_BRACKET", "CLOSE_BRACKET", "OPEN_PARENS", "CLOSE_PARENS", "DOT",
        "COMMA", "COLON", "SEMICOLON", "PLUS", "MINUS", "STAR", "DIV", "PERCENT", "AMP", "BITWISE_OR", "CARET",
        "BANG", "TILDE", "ASSIGNMENT", "LT", "GT", "INTERR", "DOUBLE_COLON", "OP_COALESCING", "OP_INC",
        "OP_DEC", "OP_AND", "OP_OR", "OP_PTR", "OP_EQ", "OP_NE", "OP_LE", "OP_GE", "OP_ADD_ASSIGNMENT",
        "OP_SUB_ASSIGNMENT", "OP_MULT_ASSIGNMENT", "OP_DIV_ASSIGNMENT", "OP_MOD_ASSIGNMENT",
        "OP_AND_ASSIGNMENT", "OP_OR_ASSIGNMENT", "OP_XOR_ASSIGNMENT", "OP_LEFT_SHIFT",
        "OP_LEFT_SHIFT_ASSIGNMENT",
        "DOUBLE_CURLY_INSIDE", "OPEN_BRACE_INSIDE", "REGULAR_CHAR_INSIDE", "VERBATIUM_DOUBLE_QUOTE_INSIDE",
        "DOUBLE_QUOTE_INSIDE", "REGULAR_STRING_INSIDE", "VERBATIUM_INSIDE_STRING", "CLOSE_BRACE_INSIDE",
        "FORMAT_STRING",
        "DIRECTIVE_WHITESPACES", "DIGITS", "DEFINE", "UNDEF", "ELIF", "ENDIF", "LINE", "ERROR", "WARNING",
        "REGION", "ENDREGION", "PRAGMA", "DIRECTIVE_HIDDEN", "CONDITIONAL_SYMBOL", "DIRECTIVE_NEW_LINE", "TEXT",
        "DOUBLE_CURLY_CLOSE_INSIDE",
        "DYNAMIC", "BASE", "SIZEOF", "ASYNC", "GOTO", "PARAMS", "ABSTRACT", "CATCH", "CHECKED", "CLASS", "CONST",
        "DELEGATE", "ENUM", "EVENT", "EXPLICIT", "EXTERN", "FINALLY", "IMPLICIT", "INTERFACE", "INTERNAL",
        "LOCK", "NAMESPACE", "OPERATOR", "OVERRIDE", "PRIVATE", "PROTECTED", "PUBLIC", "READONLY", "SEALED",
        "STACKALLOC", "STATIC", "STRUCT", "THIS", "THROW", "TRY", "UNCHECKED", "UNSAFE", "VIRTUAL", "VOLATILE",
        "ADD", "ALIAS", "ASCENDING", "AWAIT", "DESCENDING", "EQUALS", "FROM", "GET", "GROUP", "INTO", "JOIN",
        "LET", "NAMEOF", "ON", "ORDERBY", "PARTIAL", "REMOVE", "SET", "YIELD"};
    return names;
}

// The symbolic name in the generated code: NULL is renamed for the C macro.
std::string Generated(const std::string& name) { return name == "NULL" ? "NULL_" : name; }

TEST(LexerVocabulary, TokenTypesAreNumberedAsTheLanguageDefinesThem) {
    // The text is empty because only the lexer object is wanted, for its vocabulary.
    ScriptSource source = ScriptSource::Lex("");
    const antlr4::dfa::Vocabulary& vocabulary = source.Lexer()->getVocabulary();
    // 192 names and the empty slot 0. The size is asserted before the loop because the list is
    // indexed without a bounds check.
    ASSERT_EQ(TokenNames().size(), 193u);
    EXPECT_EQ(vocabulary.getMaxTokenType(), 134u);
    for (size_t type = 1; type <= 134; ++type) {
        EXPECT_EQ(vocabulary.getSymbolicName(type), Generated(TokenNames()[type])) << "type " << type;
    }
    // Spot checks on the generated constants, which C++ code uses directly, against the same
    // positions in the list: entry 50 is FUNCTION and entry 60 HUGENUMBER_LITERAL.
    EXPECT_EQ(CSharpLexer::FUNCTION, 50u);
    EXPECT_EQ(CSharpLexer::HUGENUMBER_LITERAL, 60u);
}

TEST(LexerVocabulary, LiteralAndDisplayNames) {
    ScriptSource source = ScriptSource::Lex("");
    const antlr4::dfa::Vocabulary& vocabulary = source.Lexer()->getVocabulary();
    size_t withLiteral = 0;
    for (size_t type = 1; type <= 134; ++type) {
        // A token has a literal name only when its rule is one fixed text. Tokens matched by a
        // pattern, such as IDENTIFIER or TEXT, give an empty string.
        if (!vocabulary.getLiteralName(type).empty()) ++withLiteral;
    }
    // The byte-order mark, '#', 47 keywords, 45 punctuators, '{{', six directive words and '}}'.
    EXPECT_EQ(withLiteral, 102u);
    // Literal names include their single quotes, which is also how they read in a parser's
    // messages.
    EXPECT_EQ(vocabulary.getLiteralName(CSharpLexer::NULL_), "'null'");
    EXPECT_EQ(vocabulary.getLiteralName(CSharpLexer::OP_LEFT_SHIFT_ASSIGNMENT), "'<<='");
    EXPECT_EQ(vocabulary.getLiteralName(CSharpLexer::DIRECTIVE_HIDDEN), "'hidden'");
    EXPECT_EQ(vocabulary.getLiteralName(CSharpLexer::DOUBLE_CURLY_CLOSE_INSIDE), "'}}'");
    EXPECT_EQ(vocabulary.getLiteralName(CSharpLexer::IDENTIFIER), "");
    EXPECT_EQ(vocabulary.getLiteralName(CSharpLexer::TEXT), "");
    // The display name is the literal name when there is one and the symbolic name otherwise, so
    // WHILE shows as 'while' and REAL_LITERAL as itself.
    EXPECT_EQ(vocabulary.getDisplayName(CSharpLexer::WHILE), "'while'");
    EXPECT_EQ(vocabulary.getDisplayName(CSharpLexer::REAL_LITERAL), "REAL_LITERAL");
    EXPECT_EQ(source.Lexer()->getTokenNames().at(0), "<INVALID>");
    EXPECT_EQ(source.Lexer()->getTokenNames().at(CSharpLexer::OPEN_BRACE), "'{'");
}

TEST(LexerCheckValues, RulesModesAndActions) {
    ScriptSource source = ScriptSource::Lex("");
    CSharpLexer& lexer = *source.Lexer();
    const std::vector<std::string>& rules = lexer.getRuleNames();
    // 149 token rules and 31 fragments. There are more token rules than the 134 token types
    // because a rule need not have a type of its own: TEXT_NEW_LINE, the last of them, is not
    // among TokenNames.
    ASSERT_EQ(rules.size(), 180u);
    // The token rules of the five modes, then the 31 fragments.
    EXPECT_EQ(rules[0], "BYTE_ORDER_MARK");
    EXPECT_EQ(rules[148], "TEXT_NEW_LINE");
    EXPECT_EQ(rules[149], "InputCharacter");
    EXPECT_EQ(rules[179], "UnicodeClassCF");
    // Token rules are written in capitals and fragments in mixed case, so the second character
    // tells them apart: the S of AS against the n of InputCharacter. This confirms that no
    // fragment stands among the first 149.
    for (size_t i = 0; i < 149; ++i) {
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(rules[i][1])) || rules[i][1] == '_') << rules[i];
    }
    // The order gives the mode numbers: DEFAULT_MODE is 0, and DIRECTIVE_MODE, entered after a
    // '#', is 3.
    EXPECT_EQ(lexer.getModeNames(), (std::vector<std::string>{"DEFAULT_MODE", "INTERPOLATION_STRING",
                                                               "INTERPOLATION_FORMAT", "DIRECTIVE_MODE",
                                                               "DIRECTIVE_TEXT"}));
    // Likewise the channel numbers, the same ones that follow the slash in the expected token
    // texts.
    EXPECT_EQ(lexer.getChannelNames(), (std::vector<std::string>{"DEFAULT_TOKEN_CHANNEL", "HIDDEN", "COMMENTS",
                                                                  "DIRECTIVES"}));
    // The number of distinct actions in the lexer's tables, such as channel and mode changes. It
    // moves when a rule gains or loses an action that no other rule has.
    EXPECT_EQ(lexer.getATN().lexerActions.size(), 31u);
}

TEST(ParserVocabulary, ContinuesTheLexersNumbering) {
    // The parser needs a source that went through Parse, while the lexer's vocabulary comes from
    // one that was only lexed. Both stay in scope because the references below are obtained
    // through them.
    ScriptSource source = ScriptSource::Parse("x;");
    ScriptSource lexed = ScriptSource::Lex("");
    const antlr4::dfa::Vocabulary& parser = source.Parser()->getVocabulary();
    const antlr4::dfa::Vocabulary& lexer = lexed.Lexer()->getVocabulary();
    EXPECT_EQ(parser.getMaxTokenType(), 192u);
    for (size_t type = 1; type <= 192; ++type) {
        EXPECT_EQ(parser.getSymbolicName(type), Generated(TokenNames()[type])) << "type " << type;
        // Up to 134 the two vocabularies must agree, or the parser would read a token as something
        // else. Above that no literal exists, since the lexer has no such types: words like class,
        // static or yield have a parser type but arrive as IDENTIFIER, as the token cases show.
        if (type <= 134) {
            EXPECT_EQ(parser.getLiteralName(type), lexer.getLiteralName(type)) << "type " << type;
        } else {
            EXPECT_EQ(parser.getLiteralName(type), "") << "type " << type;
        }
    }
    // The first and last of the parser's own types: 135 follows directly on the lexer's 134, and
    // 192 is the maximum checked above.
    EXPECT_EQ(CSharpParser::DYNAMIC, 135u);
    EXPECT_EQ(CSharpParser::YIELD, 192u);
}

}  // namespace
}  // namespace VeskScript
