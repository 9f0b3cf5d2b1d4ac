// The script parser: the trees of the constructs the interpreter builds from, the check values of
// the generated parser, the entry rules' handling of what follows them, and the runtime's real
// recovery from the syntax errors a script can hold.
#include "TreeText.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace VeskScript {
namespace {

using EntryRule = ScriptSource::EntryRule;
using Prediction = ScriptSource::Prediction;

using Testing::OneLine;
using Testing::TreeText;

// The entry rule fixes the construct that parsing starts from, so it is part of a row's meaning.
// The one-letter names keep the rows of the tables below short enough to read beside their trees.
constexpr EntryRule S = EntryRule::StatementList;
constexpr EntryRule E = EntryRule::Expression;
constexpr EntryRule A = EntryRule::Assignment;

// One row of the table: the script text, the rule it is parsed from and the tree text expected.
// Both pointers are borrowed, so a text that isn't a string literal must outlive the row.
struct TreeCase {
    EntryRule entry;
    const char* text;
    // The tree as TreeText writes it, where a node with a single child is left out in favour of
    // that child. So "Foo bar;" starts at DeclarationStatement, while a text of five declarations
    // shows the statement_list around them. Null is allowed only where a test doesn't compare with
    // it, as for the large script below.
    const char* tree;
};

// The parser supplies the rule names, so the text follows the generated grammar and not a second
// list kept here. Tests that could meet a missing tree assert that it isn't null before they come
// here.
std::string Tree(const ScriptSource& source) { return TreeText(source.Tree(), source.Parser()->getRuleNames()); }

// Three tests share these rows: one compares the trees, one measures which rules they reach and
// one parses them in two prediction modes. A row that looks redundant may be the only one to reach
// some rule, so removing it can fail the coverage test. The rows also show why shifts are joined
// by a rule: "List<List<int>> m" must close two argument lists with separate '>' tokens, so "a >>
// b" arrives as two tokens as well and right_shift puts them together.
const std::vector<TreeCase>& TreeCases() {
    // Built on the first call and kept until the program ends, so the returned reference and the
    // pointers in its rows stay valid for the callers.
    static const std::vector<TreeCase> cases = {
        // Declarations: two names in a row begin one; 'goto' and 'var' are names too.
        {S, "int x = 1, y;", "(DeclarationStatement (local_variable_declaration int (local_variable_declarator x = 1) , y) ;)"},
        {S, "Foo bar;", "(DeclarationStatement (local_variable_declaration Foo bar) ;)"},
        {S, "goto x;", "(DeclarationStatement (local_variable_declaration goto x) ;)"},
        {S, "var var = 1;", "(DeclarationStatement (local_variable_declaration var (local_variable_declarator var = 1)) ;)"},
        {S, "bool b; double d; object o; string s; decimal m;",
         "(statement_list (DeclarationStatement (local_variable_declaration bool b) ;) (DeclarationStatement "
         "(local_variable_declaration double d) ;) (DeclarationStatement (local_variable_declaration object o) ;) "
         "(DeclarationStatement (local_variable_declaration string s) ;) (DeclarationStatement "
         "(local_variable_declaration decimal m) ;))"},
        {S, "List<List<int>> m = null;",
         "(DeclarationStatement (local_variable_declaration (namespace_or_type_name List (type_argument_list < "
         "(namespace_or_type_name List (type_argument_list < int >)) >)) (local_variable_declarator m = null)) ;)"},
        {S, "int[,][] grid;", "(DeclarationStatement (local_variable_declaration (type_ int (rank_specifier [ , ]) "
                              "(rank_specifier [ ])) grid) ;)"},
        {S, "int[] a = { 1, 2, };", "(DeclarationStatement (local_variable_declaration (type_ int (rank_specifier [ ])) "
                                    "(local_variable_declarator a = (array_initializer { 1 , 2 , }))) ;)"},
        {S, "function f = (int a) => a * 2;",
         "(DeclarationStatement (local_variable_declaration function (local_variable_declarator f = (lambda_expression "
         "(anonymous_function_signature ( (explicit_anonymous_function_parameter int a) )) (right_arrow = >) "
         "(multiplicative_expression a * 2)))) ;)"},
        {S, "var g = x => x;", "(DeclarationStatement (local_variable_declaration var (local_variable_declarator g = "
                               "(lambda_expression x (right_arrow = >) x))) ;)"},
        {S, "function h;", "(DeclarationStatement (local_variable_declaration function h) ;)"},
        // Local functions.
        {S, "int Add(int a, int b = 2) { return a + b; }",
         "(FunctionDeclarationStatement int (method_declaration Add ( (fixed_parameters (arg_declaration int a) , "
         "(arg_declaration int b = 2)) ) (block { (ReturnStatement return (additive_expression a + b) ;) })))"},
        {S, "void Log(string s) => Print(s);",
         "(FunctionDeclarationStatement void (method_declaration Log ( (arg_declaration string s) ) (right_arrow = >) "
         "(primary_expression Print (method_invocation ( s ))) ;))"},
        {S, "int f();", "(FunctionDeclarationStatement int (method_declaration f ( ) ;))"},
        {S, "void F(__arglist) { }", "(FunctionDeclarationStatement void (method_declaration F ( __arglist ) (block { })))"},
        {S, "A.B<T>.C Make() { }", "(FunctionDeclarationStatement (namespace_or_type_name A . B (type_argument_list < T >) "
                                  ". C) (method_declaration Make ( ) (block { })))"},
        // 'using' of a type, also inside a block.
        {S, "using A.B.C;", "(UsingClassDirective using (namespace_or_type_name A . B . C) ;)"},
        {S, "{ using D; }", "(block { (UsingClassDirective using D ;) })"},
        // Control flow.
        {S, "for (int i = 0; i < 3; i++) { }",
         "(ForStatement for ( (local_variable_declaration int (local_variable_declarator i = 0)) ; "
         "(relational_expression i < 3) ; (primary_expression i ++) ) (block { }))"},
        {S, "for (;;) break;", "(ForStatement for ( ; ; ) (BreakStatement break ;))"},
        {S, "for (i = 0, j = 1; ; i++, j--) continue;",
         "(ForStatement for ( (for_initializer (assignment i = 0) , (assignment j = 1)) ; ; (for_iterator "
         "(primary_expression i ++) , (primary_expression j --)) ) (ContinueStatement continue ;))"},
        {S, "foreach (var e in list) s += e;", "(ForeachStatement foreach ( var e in list ) (ExpressionStatement "
                                               "(assignment s += e) ;))"},
        {S, "while (a) ;", "(WhileStatement while ( a ) ;)"},
        {S, "do x--; while (x > 0);", "(DoStatement do (ExpressionStatement (primary_expression x --) ;) while ( "
                                      "(relational_expression x > 0) ) ;)"},
        {S, "if (a) b(); else if (c) d(); else { e(); }",
         "(IfStatement if ( a ) (ExpressionStatement (primary_expression b (method_invocation ( ))) ;) else "
         "(IfStatement if ( c ) (ExpressionStatement (primary_expression d (method_invocation ( ))) ;) else (block { "
         "(ExpressionStatement (primary_expression e (method_invocation ( ))) ;) })))"},
        {S, "switch (n) { case 1: case 2: a(); break; default: b(); break; }",
         "(SwitchStatement switch ( n ) { (switch_section (switch_label case 1 :) (switch_label case 2 :) "
         "(statement_list (ExpressionStatement (primary_expression a (method_invocation ( ))) ;) (BreakStatement "
         "break ;))) (switch_section (switch_label default :) (statement_list (ExpressionStatement (primary_expression "
         "b (method_invocation ( ))) ;) (BreakStatement break ;))) })"},
        {S, "return;", "(ReturnStatement return ;)"},
        {S, "return x;", "(ReturnStatement return x ;)"},
        // Operators joined from adjacent tokens.
        {E, "a >> b", "(shift_expression a (right_shift > >) b)"},
        {A, "a >>= 2", "(assignment a (right_shift_assignment > >=) 2)"},
        {E, "x => x + 1", "(lambda_expression x (right_arrow = >) (additive_expression x + 1))"},
        // Levels and associativity.
        {E, "x = y = 3", "(assignment x = (assignment y = 3))"},
        {E, "a ?? b ?? c", "(null_coalescing_expression a ?? (null_coalescing_expression b ?? c))"},
        {E, "c ? a : b", "(conditional_expression c ? a : b)"},
        {E, "a - b - c", "(additive_expression a - b - c)"},
        {E, "a || b && c | d ^ e & f == g != h",
         "(conditional_or_expression a || (conditional_and_expression b && (inclusive_or_expression c | "
         "(exclusive_or_expression d ^ (and_expression e & (equality_expression f == g != h))))))"},
        {E, "a <= b >= c > d", "(relational_expression a <= b >= c > d)"},
        {E, "a << 1", "(shift_expression a << 1)"},
        {E, "a * b / c % d + e", "(additive_expression (multiplicative_expression a * b / c % d) + e)"},
        {E, "-a + +b - !c + ~d", "(additive_expression (unary_expression - a) + (unary_expression + b) - "
                                 "(unary_expression ! c) + (unary_expression ~ d))"},
        {E, "++a + --b", "(additive_expression (unary_expression ++ a) + (unary_expression -- b))"},
        {E, "&a + *b", "(additive_expression (unary_expression & a) + (unary_expression * b))"},
        // A parenthesised expression before an operator is not a cast.
        {E, "(a) - b", "(additive_expression (ParenthesisExpressions ( a )) - b)"},
        {E, "(float)-x", "(additive_expression (ParenthesisExpressions ( float )) - x)"},
        {E, "(int) x", "(unary_expression ( int ) x)"},
        {E, "(T) x", "(unary_expression ( T ) x)"},
        // Names, members, calls and indexing.
        {E, "f<int>(x)", "(primary_expression (SimpleNameExpression f (type_argument_list < int >)) (method_invocation ( x )))"},
        {E, "a < b", "(relational_expression a < b)"},
        {E, "x?[0]", "(primary_expression x (bracket_expression ? [ 0 ]))"},
        {E, "x[1, 2]?[3]", "(primary_expression x (bracket_expression [ 1 , 2 ]) (bracket_expression ? [ 3 ]))"},
        {E, "this.x", "(primary_expression this (member_access . x))"},
        {E, "base.y", "(primary_expression base (member_access . y))"},
        {E, "sizeof(int)", "(primary_expression sizeof (method_invocation ( int )))"},
        {E, "int.Parse(s)", "(primary_expression int (member_access . Parse) (method_invocation ( s )))"},
        {E, "1.ToString()", "(primary_expression 1.ToString (method_invocation ( )))"},
        {E, "a.b.c(1, 2)++", "(primary_expression a (member_access . b) (member_access . c) (method_invocation ( "
                             "(argument_list 1 , 2) )) ++)"},
        {E, "x.y<int>.z", "(primary_expression x (member_access . y (type_argument_list < int >)) (member_access . z))"},
        {E, "Farm/Barn/Door.Open()", "(primary_expression Farm/Barn/Door (member_access . Open) (method_invocation ( )))"},
        {E, "@\"v\" + \"s\" + 'c' + 1.5f + 0x1F + true + null",
         "(additive_expression @\"v\" + \"s\" + 'c' + 1.5f + 0x1F + true + null)"},
        // Creation; new T[] { ... } reads the ranks as part of the type.
        {E, "new List<int> { 1, 2, }", "(ObjectCreationExpression new (namespace_or_type_name List (type_argument_list < "
                                       "int >)) (collection_initializer { 1 , 2 , }))"},
        {E, "new Dictionary<string, int> { { \"a\", 1 } }",
         "(ObjectCreationExpression new (namespace_or_type_name Dictionary (type_argument_list < string , int >)) "
         "(collection_initializer { (element_initializer { (expression_list \"a\" , 1) }) }))"},
        {E, "new Vector3(1, 2, 3).x", "(primary_expression (ObjectCreationExpression new Vector3 "
                                      "(object_creation_expression ( (argument_list 1 , 2 , 3) ))) (member_access . x))"},
        {E, "new int[3]", "(ObjectCreationExpression new int [ 3 ])"},
        {E, "new int[2, 3]", "(ObjectCreationExpression new int [ (expression_list 2 , 3) ])"},
        {E, "new int[2][]", "(ObjectCreationExpression new int [ 2 ] (rank_specifier [ ]))"},
        {E, "new int[] { 1, 2 }", "(ObjectCreationExpression new (type_ int (rank_specifier [ ])) (collection_initializer "
                                  "{ 1 , 2 }))"},
        {E, "new [] { 1, 2 }", "(ObjectCreationExpression new (rank_specifier [ ]) (array_initializer { 1 , 2 }))"},
        // typeof, is and as.
        {E, "typeof(List<>)", "(TypeofExpression typeof ( (unbound_type_name List (generic_dimension_specifier < >)) ))"},
        {E, "typeof(A::B<,>.C)", "(TypeofExpression typeof ( (unbound_type_name A :: B (generic_dimension_specifier < , >) "
                                 ". C) ))"},
        {E, "typeof(void)", "(TypeofExpression typeof ( void ))"},
        {E, "typeof(int[])", "(TypeofExpression typeof ( (type_ int (rank_specifier [ ])) ))"},
        {E, "x is int[]", "(relational_expression x is (type_ int (rank_specifier [ ])))"},
        {E, "x as Foo", "(relational_expression x as Foo)"},
        {E, "x is int?", "(relational_expression x is (isType int ?))"},
        // Lambdas.
        {E, "(int a, int b = 2) => a + b",
         "(lambda_expression (anonymous_function_signature ( (explicit_anonymous_function_parameter_list "
         "(explicit_anonymous_function_parameter int a) , (explicit_anonymous_function_parameter int b = 2)) )) "
         "(right_arrow = >) (additive_expression a + b))"},
        {E, "x => { return x; }", "(lambda_expression x (right_arrow = >) (block { (ReturnStatement return x ;) }))"},
        {E, "() => 1", "(lambda_expression (anonymous_function_signature ( )) (right_arrow = >) 1)"},
        // Assignment operators.
        {A, "a.b = 5", "(assignment (primary_expression a (member_access . b)) = 5)"},
        {A, "a[0] += 1", "(assignment (primary_expression a (bracket_expression [ 0 ])) += 1)"},
        {A, "a -= 1", "(assignment a -= 1)"},
        {A, "a *= 1", "(assignment a *= 1)"},
        {A, "a /= 1", "(assignment a /= 1)"},
        {A, "a %= 1", "(assignment a %= 1)"},
        {A, "a &= 1", "(assignment a &= 1)"},
        {A, "a |= 1", "(assignment a |= 1)"},
        {A, "a ^= 1", "(assignment a ^= 1)"},
        {A, "a <<= 1", "(assignment a <<= 1)"},
    };
    return cases;
}

// A row passes only if its tree matches and the parse is silent, both in the error list and in the
// log. The second half matters because the runtime recovers from errors and still delivers a tree.
TEST(ParserTrees, OfStatementsAndExpressions) {
    for (const TreeCase& c : TreeCases()) {
        // The capture must exist before the parse to see its warnings. It is made anew for every
        // row, so a warning from one row isn't counted against the next.
        engine::ScopedLogCapture log;
        ScriptSource source = ScriptSource::Parse(c.text, c.entry);
        // An assertion, not an expectation, because the next line walks the tree. A refused row
        // therefore ends the test and the rows after it aren't tried, while a wrong tree lets the
        // loop go on.
        ASSERT_NE(source.Tree(), nullptr) << c.text << ": " << source.Refusal();
        EXPECT_EQ(Tree(source), c.tree) << c.text;
        // The streamed part is evaluated only when the check fails, which means the list has an
        // entry. That is why front() isn't reached on an empty list.
        EXPECT_TRUE(source.Errors().empty()) << c.text << ": " << source.Errors().front().Message;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << c.text;
    }
}

// Gathers the rule indices and alternative labels found in the trees of the whole table, then
// compares them with what the grammar can produce. Of 90 rules, ten are uninvoked and two can't
// match, so the table has to reach the other 78.
TEST(ParserTrees, CoverEveryRuleThatCanMatch) {
    std::set<size_t> rules;
    std::set<std::string> labels;
    for (const TreeCase& c : TreeCases()) {
        ScriptSource source = ScriptSource::Parse(c.text, c.entry);
        // Works on the tree itself, not on its text, because the text drops nodes with one child.
        // The rule identifier, for example, appears in no expected tree above, yet index 89 must
        // be found here. The two sets hold copies, so they outlive the source, which goes at the
        // end of each round.
        Testing::CollectRules(source.Tree(), rules, labels);
    }
    // No rule invokes these ten, and these two need a token that no lexer rule makes.
    const std::set<size_t> unreachable = {35, 38, 39, 62, 63, 64, 65, 67, 68, 83};
    // These are rules 73 and 74. They are named through the parser's constants, whereas the ten
    // above are plain indices that must be renumbered by hand when a rule is inserted before them.
    const std::set<size_t> neverMatch = {CSharpParser::RuleParameter_array, CSharpParser::RuleArray_type};
    for (size_t rule = 0; rule < 90; ++rule) {
        // The comparison works in both directions. A reachable rule that no row reaches fails, and
        // so does an excluded rule that turns up, so a grammar change that makes one of the twelve
        // usable forces these lists to be updated.
        const bool expected = unreachable.count(rule) == 0 && neverMatch.count(rule) == 0;
        EXPECT_EQ(rules.count(rule) == 1, expected) << "rule " << rule;
    }
    // Labels tell apart the alternatives within one rule, which the rule indices can't. Some
    // depend on a single row: TheEmptyStatement comes from the lone ';' in "while (a) ;". This
    // check goes one way only, so a label that isn't listed here passes unnoticed.
    for (const char* label : {"LiteralExpression", "SimpleNameExpression", "ParenthesisExpressions",
                              "MemberAccessExpression", "LiteralAccessExpression", "ObjectCreationExpression",
                              "TypeofExpression", "DeclarationStatement", "FunctionDeclarationStatement",
                              "EmbeddedStatement", "UsingClassDirective", "TheEmptyStatement", "ExpressionStatement",
                              "IfStatement", "SwitchStatement", "WhileStatement", "DoStatement", "ForStatement",
                              "ForeachStatement", "BreakStatement", "ContinueStatement", "ReturnStatement"}) {
        // The set holds a label once however often it was met, so the count is either 0 or 1.
        EXPECT_EQ(labels.count(label), 1u) << label;
    }
}

// Returns the bytes of a fixture unchanged. A file that can't be opened yields an empty string and
// no error, so the caller has to notice that itself.
std::string ReadFixture(const std::string& name) {
    // Binary mode keeps the line endings as they are stored, on Windows too. The directory macro
    // is wrapped in a std::string so that the '+' joins strings.
    std::ifstream file(std::string(PF_FIXTURES_DIR) + "/script-grammar/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Parses each text once per prediction mode and requires identical trees. The expected texts of
// the table play no part; the LlOnly result is the reference.
TEST(ParserTrees, TwoStageParseGivesTheFullModesTree) {
    // A copy, because the large script is appended below and the shared table is const.
    std::vector<TreeCase> cases = TreeCases();
    // Has to stay alive and unchanged until the loop is over, since the appended row keeps only a
    // pointer to its characters.
    const std::string large = ReadFixture("large-script.txt");
    // Without this a missing fixture would go unnoticed: the text would be empty, and both modes
    // would agree on its tree.
    ASSERT_GT(large.size(), 50000u);
    cases.push_back({S, large.c_str(), nullptr});
    for (const TreeCase& c : cases) {
        ScriptSource game = ScriptSource::Lex(c.text);
        // Lexing and parsing are called separately here so that the prediction mode can be chosen.
        // Each mode gets its own freshly lexed source, so the second parse doesn't start from
        // tokens the first has already consumed.
        game.ParseTokens(c.entry, Prediction::TwoStage);
        ScriptSource full = ScriptSource::Lex(c.text);
        full.ParseTokens(c.entry, Prediction::LlOnly);
        ASSERT_NE(game.Tree(), nullptr);
        ASSERT_NE(full.Tree(), nullptr);
        // toStringTree writes every node, including the chains of single children that TreeText
        // leaves out, so a difference hidden in such a chain shows as well. The message is cut to
        // 80 characters because one of the texts has more than 50000.
        EXPECT_EQ(game.Tree()->toStringTree(game.Parser()), full.Tree()->toStringTree(full.Parser()))
            << std::string(c.text).substr(0, 80);
    }
}

// Parses the large script in both prediction modes, with an empty prediction cache each time, and
// requires that it is neither refused nor cut short.
TEST(ParserTrees, ALargeScriptParsesColdWithinTheBounds) {
    // Prediction starts without its cache, as in a fresh game.
    ScriptSource probe = ScriptSource::Parse("x;");
    // ANTLR keeps the prediction cache in static data shared by the parsers of one grammar, so
    // clearing it through the probe also affects the sources made below. It has to happen after
    // the probe's own parse, which puts entries into the cache. Clearing must not overlap with a
    // parse on another thread.
    probe.Parser()->getInterpreter<antlr4::atn::ParserATNSimulator>()->clearDFA();
    for (Prediction prediction : {Prediction::TwoStage, Prediction::LlOnly}) {
        ScriptSource source = ScriptSource::Lex(ReadFixture("large-script.txt"));
        source.ParseTokens(EntryRule::StatementList, prediction);
        // Has to come first: the lines below follow the tree's pointers, and a refused source may
        // have none to follow.
        ASSERT_FALSE(source.Refused()) << source.Refusal();
        EXPECT_TRUE(source.Errors().empty());
        ASSERT_FALSE(source.Tree()->children.empty());
        EXPECT_EQ(source.Tree()->stop->getLine(), 1000u);  // all of it
        // Makes the second mode start as cold as the first; otherwise it would profit from what
        // the first one left in the cache. After the last round it also leaves an empty cache to
        // the tests that follow.
        probe.Parser()->getInterpreter<antlr4::atn::ParserATNSimulator>()->clearDFA();
    }
}

// Pins the shape of the generated parser, so that regenerating it from a changed grammar, or with
// different numbering, is noticed here.
TEST(ParserCheckValues, RulesTokensAndDecisions) {
    // The text doesn't matter. Names, vocabulary and decisions belong to the grammar, and a small
    // parse is just a way to get hold of a parser, which the reference below borrows from this
    // source.
    ScriptSource source = ScriptSource::Parse("x;");
    CSharpParser& parser = *source.Parser();
    // The position in this list is the rule's index: namespace_or_type_name is 0,
    // initializer_value is 35 and identifier is 89. The coverage test's numbers refer to these
    // positions, so a rule inserted in the middle moves them.
    const std::vector<std::string> rules = {
        "namespace_or_type_name", "type_", "base_type", "simple_type", "numeric_type", "integral_type",
        "floating_point_type", "class_type", "type_argument_list", "argument_list", "argument", "expression",
        "non_assignment_expression", "assignment", "assignment_operator", "conditional_expression",
        "null_coalescing_expression", "conditional_or_expression", "conditional_and_expression",
        "inclusive_or_expression", "exclusive_or_expression", "and_expression", "equality_expression",
        "relational_expression", "shift_expression", "additive_expression", "multiplicative_expression",
        "unary_expression", "primary_expression", "primary_expression_start", "member_access", "bracket_expression",
        "predefined_type", "expression_list", "object_or_collection_initializer", "initializer_value",
        "collection_initializer", "element_initializer", "member_declarator_list", "member_declarator",
        "unbound_type_name", "generic_dimension_specifier", "isType", "lambda_expression",
        "anonymous_function_signature", "explicit_anonymous_function_parameter_list",
        "explicit_anonymous_function_parameter", "anonymous_function_body", "statement", "embedded_statement",
        "simple_embedded_statement", "block", "local_variable_declaration", "local_variable_type",
        "local_variable_declarator", "local_variable_initializer", "if_body", "switch_section", "switch_label",
        "statement_list", "for_initializer", "for_iterator", "qualified_identifier", "type_parameter_list",
        "class_base", "interface_type_list", "variable_initializer", "return_type", "member_name", "method_body",
        "formal_parameter_list", "fixed_parameters", "fixed_parameter", "parameter_array", "array_type",
        "rank_specifier", "array_initializer", "right_arrow", "right_shift", "right_shift_assignment", "literal",
        "boolean_literal", "string_literal", "keyword", "method_declaration", "method_member_name",
        "arg_declaration", "method_invocation", "object_creation_expression", "identifier"};
    EXPECT_EQ(parser.getRuleNames(), rules);
    // The highest token number. It changes when a token type is added or removed, even if the rule
    // names stay the same.
    EXPECT_EQ(parser.getVocabulary().getMaxTokenType(), 192u);
    // ANTLR counts one decision for each point where a rule has to choose: between alternatives,
    // whether to take an optional part, or whether to repeat a loop. An edit inside a rule can
    // thus show here while its name stays as it was.
    EXPECT_EQ(parser.getATN().getNumberOfDecisions(), 114u);
}

// The entry rules don't demand the end of the input. They match the longest construct they can and
// leave the rest unread, so "1 + 2 3" gives the sum and ignores the 3. Code that needs the whole
// text consumed must check where the tree stops, because an empty error list doesn't tell.
TEST(ParserEntryRules, StopAtTheEndOfTheirConstructWithoutAnError) {
    struct Case {
        EntryRule entry;
        const char* text;
        const char* tree;
    };
    // The leftovers are tokens that can't continue the construct: a second operand, a stray '}', a
    // '#', a big-number literal and an else without its if. Position decides for a statement list.
    // After a complete statement such a token merely ends the list, but at the very start, where
    // one statement is required, the '#' of "# x" is reported as an error in the recovery cases
    // below.
    for (const Case& c : {Case{E, "1 + 2 3", "(additive_expression 1 + 2)"},
                          Case{A, "a.b = 5 6", "(assignment (primary_expression a (member_access . b)) = 5)"},
                          Case{S, "a = 1; } b = 2;", "(ExpressionStatement (assignment a = 1) ;)"},
                          Case{S, "a = 1;\n#if X\nb = 2;", "(ExpressionStatement (assignment a = 1) ;)"},
                          Case{S, "a = 1; 1.5#3;", "(ExpressionStatement (assignment a = 1) ;)"},
                          Case{S, "a = 1; else b = 2;", "(ExpressionStatement (assignment a = 1) ;)"}}) {
        ScriptSource source = ScriptSource::Parse(c.text, c.entry);
        EXPECT_EQ(Tree(source), c.tree) << c.text;
        EXPECT_TRUE(source.Errors().empty()) << c.text;
    }
}

// A text with syntax errors, the tree that recovery still builds from it, and the errors it
// reports.
struct RecoveryCase {
    EntryRule entry;
    const char* text;
    // Braces around a token's text mark an error node: {#} is a token of the script that was
    // skipped, {<missing ';'>} one that the runtime made up. A bare brace is the script's own, so
    // in "{}} ;" the first and last braces of "{}}" are the marks and the middle one is the token.
    const char* tree;
    // The list must be complete and in the order of reporting, since it is compared by count and
    // by position. Only the end of a message may be left out.
    std::vector<std::string> errors;  // "line:column " and the start of the runtime's message
};

// A case is named by what it parses.
void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << OneLine(c.text); }

// Has no state of its own; it exists so that each case runs as a separate test with its own
// result.
class ParserRecovery : public ::testing::TestWithParam<RecoveryCase> {};

// Checks one broken script three ways: the recovered tree, the reported errors, and the warning
// logged for each of them.
TEST_P(ParserRecovery, AsTheRuntimeRecovers) {
    const RecoveryCase& c = GetParam();
    engine::ScopedLogCapture log;
    ScriptSource source = ScriptSource::Parse(c.text, c.entry);
    ASSERT_NE(source.Tree(), nullptr) << source.Refusal();
    EXPECT_EQ(Tree(source), c.tree);
    // Asserts because the loop below uses one index for both lists and would run past the shorter
    // one if the counts differed.
    ASSERT_EQ(source.Errors().size(), c.errors.size());
    for (size_t i = 0; i < c.errors.size(); ++i) {
        const SyntaxError& error = source.Errors()[i];
        // Puts the position in front of the message in the form the cases use, such as "1:11
        // missing ';' at 'x'".
        const std::string seen = std::to_string(error.Line) + ":" + std::to_string(error.Column) + " " + error.Message;
        // rfind with position 0 can match only at the start, which makes this a prefix test. It
        // lets a case stop at "expecting" and omit the long set of tokens ANTLR lists after it.
        EXPECT_EQ(seen.rfind(c.errors[i], 0), 0u) << seen;
        // The log is searched for the full message, not just the prefix from the case, and the
        // entry must have the warning level.
        EXPECT_TRUE(log.Contains("Script syntax error at line " + std::to_string(error.Line) + ":" +
                                 std::to_string(error.Column) + ": " + error.Message, engine::LogLevel::Warning));
    }
}

INSTANTIATE_TEST_SUITE_P(Script, ParserRecovery, ::testing::Values(
    // Adjacent-token rules fail their predicate after both tokens, leaving no error node; the
    // error stands at the token after them.
    RecoveryCase{E, "a > > b", "(shift_expression a (right_shift > >) b)",
                 {"1:6 rule right_shift failed predicate: $first.index + 1 == $second.index"}},
    RecoveryCase{E, "x = > 1", "(lambda_expression x (right_arrow = >) 1)",
                 {"1:6 rule right_arrow failed predicate: $first.index + 1 == $second.index"}},
    RecoveryCase{E, "a >/**/>= 1", "(assignment a (right_shift_assignment > >=) 1)",
                 {"1:10 rule right_shift_assignment failed predicate"}},
    // A missing ')' loses the call: the expression's prediction fails at the ';'.
    RecoveryCase{S, "f(1;", "(statement_list (ExpressionStatement (expression) {<missing ';'>}) (ExpressionStatement "
                 "{f} {<missing ';'>}) (ExpressionStatement {(} {1} ;))",
                 {"1:3 no viable alternative at input 'f(1;'"}},
    // A declaration cannot be the body of an if; what follows runs apart from it.
    RecoveryCase{S, "if (c) int x = 1;", "(statement_list (IfStatement if ( c ) (ExpressionStatement int "
                 "{<missing ';'>})) (ExpressionStatement (assignment x = 1) ;))",
                 {"1:11 missing ';' at 'x'"}},
    // No generic local functions; the type arguments stay in the name.
    RecoveryCase{S, "void f<T>() { }", "(FunctionDeclarationStatement void (method_declaration (method_member_name f "
                 "(type_argument_list < T >)) ( ) (block { })))",
                 {"1:9 mismatched input '(' expecting '.'"}},
    RecoveryCase{S, "// only comments\n", "(statement_list)", {"2:0 mismatched input '<EOF>' expecting"}},
    RecoveryCase{S, "# x\nb = 2;", "(statement_list {#} (ExpressionStatement (assignment b = 2) ;))",
                 {"1:0 extraneous input '#' expecting"}},
    RecoveryCase{S, "x?.y;", "(statement_list (ExpressionStatement (expression) {<missing ';'>}) (ExpressionStatement "
                 "(expression {x} {?} {.}) {y} ;))",
                 {"1:2 no viable alternative at input 'x?.'"}},
    // No object initialisers; prediction of a statement fails and leaves the plain context.
    RecoveryCase{S, "new Foo { X = 1 };", "(statement_list (ExpressionStatement (expression) {<missing ';'>}) "
                 "(ExpressionStatement {new} {<missing ';'>}) (statement) {Foo} (block { (ExpressionStatement "
                 "(assignment X = 1) {}} ;) {<missing '}'>}))",
                 {"1:14 no viable alternative at input 'new Foo { X = 1'", "1:16 extraneous input '}' expecting ';'",
                  "1:18 missing '}' at '<EOF>'"}},
    RecoveryCase{S, "(a, b) => a + b;", "(statement_list (ExpressionStatement (expression) {<missing ';'>}) "
                 "(ExpressionStatement {(} {<missing ';'>}) (statement) (statement {a} {,}) (statement) (statement {b} "
                 "{)} {=} {>}) (ExpressionStatement (additive_expression a + b) ;))",
                 {"1:2 no viable alternative at input '(a,'"}},
    RecoveryCase{S, "switch (n) { case 1: }", "(SwitchStatement switch ( n ) { (switch_section (switch_label case 1 :) "
                 "(statement)) })",
                 {"1:21 extraneous input '}' expecting"}},
    // Big-number literals are for the configuration patcher to rewrite.
    RecoveryCase{E, "1.5#3", "{1.5#3}", {"1:0 mismatched input '1.5#3' expecting"}},
    RecoveryCase{S, "x = 1.5#3;", "(statement_list (ExpressionStatement (expression) {<missing ';'>}) "
                 "(ExpressionStatement (expression {x} {=} {1.5#3}) ;))",
                 {"1:4 no viable alternative at input 'x = 1.5#3'"}},
    // Lines count from 1 and columns from 0 on the line of the offending token.
    RecoveryCase{S, "\n\nx = (1 + ;\ny = 2;", "(statement_list (ExpressionStatement (assignment x = (expression)) "
                 "{<missing ';'>}) (ExpressionStatement {(} {<missing ';'>}) (ExpressionStatement (additive_expression "
                 "1 + (unary_expression {;} y)) {=}) (ExpressionStatement 2 ;))",
                 {"3:9 no viable alternative at input '(1 + ;'", "3:9 extraneous input ';' expecting",
                  "4:2 mismatched input '=' expecting ';'"}}));

}  // namespace
}  // namespace VeskScript
