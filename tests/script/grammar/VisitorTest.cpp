// The parse tree's dispatch and the base visitor's default visit, on which the syntax-tree
// builder relies for every construct it does not handle itself.
#include "TreeText.h"

#include "script/grammar/ScriptBaseVisitor.h"

#include <gtest/gtest.h>

#include <string>
#include <algorithm>
#include <memory>
#include <typeinfo>
#include <vector>

namespace VeskScript {
namespace {

using EntryRule = ScriptSource::EntryRule;
using Prediction = ScriptSource::Prediction;

// A result as the syntax-tree builder has them: a shared pointer (the runtime's Any keeps only
// values that copy without throwing).
using Result = std::shared_ptr<const std::string>;

// Names and literals yield their text; everything else keeps the default.
class NameVisitor : public ScriptBaseVisitor {
public:
    antlrcpp::Any visitSimpleNameExpression(CSharpParser::SimpleNameExpressionContext* context) override {
        // Visited records the order of the calls apart from the results, so a test can see
        // children whose result was dropped on the way up.
        Visited.push_back(context->getText());
        // The const in the type matters: Text takes the value out as Result, and the Any gives it
        // back only under the exact type that was stored.
        return std::make_shared<const std::string>(context->getText());
    }
    antlrcpp::Any visitLiteralExpression(CSharpParser::LiteralExpressionContext* context) override {
        Visited.push_back(context->getText());
        return std::make_shared<const std::string>(context->getText());
    }
    // The prefix shows which override produced a result. The visit of a simple name does not go on
    // to its children, so this one is reached only when something visits the identifier directly
    // or through the default visit.
    antlrcpp::Any visitIdentifier(CSharpParser::IdentifierContext* context) override {
        return std::make_shared<const std::string>("identifier " + context->getText());
    }

    std::vector<std::string> Visited;
};

// A null Any means that no child passed a result up. It has to be tested first, since there is no
// pointer in it to take out.
std::string Text(antlrcpp::Any result) { return result.isNull() ? "none" : *result.as<Result>(); }

// In the default visit each child's result replaces the one before it, and a token's result is
// null. For a - b - 1 the last operand wins and gives 1; for f(a, b) the closing bracket comes
// last and wipes out what the arguments gave.
TEST(BaseVisitor, DefaultVisitYieldsTheLastChildsResult) {
    struct Case {
        EntryRule entry;
        const char* text;
        const char* result;
        std::vector<std::string> visited;
    };
    for (const Case& c : {
             // A chain of single-child contexts passes the innermost result up unchanged.
             Case{EntryRule::Expression, "x", "x", {"x"}},
             // Operands and operators: the last operand's result.
             Case{EntryRule::Expression, "a - b - 1", "1", {"a", "b", "1"}},
             // The last child is a token: none, although every child was visited in order.
             Case{EntryRule::StatementList, "a;", "none", {"a"}},
             Case{EntryRule::Expression, "f(a, b)", "none", {"f", "a", "b"}},
             Case{EntryRule::StatementList, ";", "none", {}},
             Case{EntryRule::StatementList, "a; b = 2;", "none", {"a", "b", "2"}},
         }) {
        ScriptSource source = ScriptSource::Parse(c.text, c.entry);
        ASSERT_NE(source.Tree(), nullptr);
        // Each case gets a new visitor, so Visited starts empty and holds just this tree's calls.
        NameVisitor visitor;
        EXPECT_EQ(Text(visitor.visit(source.Tree())), c.result) << c.text;
        EXPECT_EQ(visitor.Visited, c.visited) << c.text;
    }
}

TEST(BaseVisitor, DispatchesOnTheExactClassAndOffersThePlainStartVisit) {
    // The name f alone parses to a primary expression whose start is the labelled
    // SimpleNameExpression. The field pe and the first child must be the same node, so code may
    // use either.
    ScriptSource source = ScriptSource::Parse("f", EntryRule::Expression);
    auto* primary = dynamic_cast<CSharpParser::Primary_expressionContext*>(
        antlr4::tree::Trees::findAllRuleNodes(source.Tree(), CSharpParser::RulePrimary_expression).at(0));
    ASSERT_NE(primary, nullptr);
    ASSERT_NE(primary->pe, nullptr);
    EXPECT_EQ(primary->pe, primary->children.at(0));

    NameVisitor visitor;
    // accept picks the visit method by the node's actual class, the labelled one, and so ends in
    // visitSimpleNameExpression. The plain visit below takes the same node but visits its
    // children, which is why the prefix of visitIdentifier appears there.
    EXPECT_EQ(Text(primary->pe->accept(&visitor)), "f");
    // Reached only by a direct call: the start's children, here the identifier.
    EXPECT_EQ(Text(visitor.visitPrimary_expression_start(primary->pe)), "identifier f");
}

TEST(BaseVisitor, AVisitorOfAnotherGrammarGetsTheChildrenVisited) {
    class TokenCounter : public antlr4::tree::AbstractParseTreeVisitor {
    public:
        antlrcpp::Any visitTerminal(antlr4::tree::TerminalNode*) override {
            ++Tokens;
            return antlrcpp::Any();
        }
        int Tokens = 0;
    };
    // This visitor does not derive from the grammar's own visitor, so accept has no method of the
    // grammar to call and falls back to visiting the children. The tokens are 6 up to the closing
    // bracket of the condition, 9 for the block with its braces, and 7 from else to the end, 22 in
    // all.
    ScriptSource source = ScriptSource::Parse("if (a < 2) { f(a, \"s\"); } else x = y ?? 3;");
    TokenCounter counter;
    source.Tree()->accept(&counter);
    EXPECT_EQ(counter.Tokens, 22);
}

TEST(ParseTree, LabelledContextsReportTheirRulesIndex) {
    ScriptSource source = ScriptSource::Parse("int x = 1; if (a) f(1.ToString());");
    const std::vector<std::string>& names = source.Parser()->getRuleNames();
    std::vector<std::string> seen;
    // An explicit stack replaces recursion here. It takes the last child first, so contexts are
    // not met in source order, and the names are sorted before they are compared.
    std::vector<antlr4::tree::ParseTree*> pending{source.Tree()};
    while (!pending.empty()) {
        auto* context = dynamic_cast<antlr4::ParserRuleContext*>(pending.back());
        pending.pop_back();
        if (context == nullptr) continue;
        const std::string name = Testing::ClassName(*context);
        if (name == "DeclarationStatement" || name == "EmbeddedStatement" || name == "IfStatement" ||
            name == "ExpressionStatement" || name == "SimpleNameExpression" || name == "LiteralAccessExpression" ||
            name == "LiteralExpression") {
            // Labelled classes have no rule index of their own and must report that of the rule
            // they belong to; otherwise looking up a rule's name by index would go wrong. The two
            // simple names expected below are a and f.
            seen.push_back(name + " " + names.at(context->getRuleIndex()));
        }
        pending.insert(pending.end(), context->children.begin(), context->children.end());
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "DeclarationStatement statement", "EmbeddedStatement statement",
                        "ExpressionStatement simple_embedded_statement", "IfStatement simple_embedded_statement",
                        "LiteralAccessExpression primary_expression_start", "LiteralExpression primary_expression_start",
                        "SimpleNameExpression primary_expression_start", "SimpleNameExpression primary_expression_start"}));
}

TEST(ParseTree, TextHoldsNoBlanksOrComments) {
    ScriptSource source = ScriptSource::Parse("Dictionary < string ,  int > /* c */ d // e\n = null;");
    // The search lists a parent before its children, so the first match is the whole dictionary
    // type and not the string or int inside it.
    auto* type = antlr4::tree::Trees::findAllRuleNodes(source.Tree(), CSharpParser::RuleType_).at(0);
    EXPECT_EQ(type->getText(), "Dictionary<string,int>");
    // getText joins the text of the tokens in the tree, and blanks and comments have no node
    // there. Two words can therefore run together, so the result suits comparison and messages but
    // not parsing again.
    EXPECT_EQ(source.Tree()->getText(), "Dictionary<string,int>d=null;");
}

TEST(ParseTree, FailedStatementPredictionLeavesThePlainContext) {
    ScriptSource source = ScriptSource::Parse("new Foo { X = 1 };");
    antlr4::ParserRuleContext* plain = nullptr;
    for (auto* child : source.Tree()->children) {
        // The exact type is compared because the labelled statement contexts derive from
        // StatementContext and a dynamic_cast would accept them too. The plain class stays in the
        // tree when prediction fails before an alternative, and with it a label, has been chosen.
        if (typeid(*child) == typeid(CSharpParser::StatementContext)) {
            plain = dynamic_cast<antlr4::ParserRuleContext*>(child);
            break;
        }
    }
    ASSERT_NE(plain, nullptr);
    // The exception kept on the context is how later code can tell this statement from one that
    // parsed. Visiting it must still be harmless and give null.
    EXPECT_NE(plain->exception, nullptr);
    NameVisitor visitor;
    EXPECT_TRUE(plain->accept(&visitor).isNull());
}

TEST(BaseListener, EveryEventDoesNothing) {
    ScriptSource source = ScriptSource::Parse("for (int i = 0; i < 3; i++) { x(); } f(1;");
    // The tree's text is taken before the walk so that any change made by it would show. The
    // unclosed call at the end makes the listener meet a statement with a syntax error as well.
    const std::string before = source.Tree()->toStringTree(source.Parser());
    CSharpParserBaseListener listener;
    antlr4::tree::ParseTreeWalker::DEFAULT.walk(&listener, source.Tree());
    EXPECT_EQ(source.Tree()->toStringTree(source.Parser()), before);
}

}  // namespace
}  // namespace VeskScript
