/*
 * Declares the ANTLR visitor that makes syntax nodes out of parse contexts. A visit to a context
 * goes through ANTLR's accept call to the method for that context's class, and nodes travel back
 * up as an Any holding an ASTNode pointer. The private helpers turn a child context into an
 * expression, a type or a parameter for the visit method that needs it. A stop position is plain
 * state of the visitor, so it has to be set before the top-level statements are visited. The type
 * lookup and the child search are static and work without a visitor.
 */
#pragma once
// Turns one script's parse tree into the syntax tree that is evaluated. A `using` directive
// enters its type name into the using table while the tree is built. Constructs the language
// has no meaning for end in a build error, never in a silently dropped part.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "script/grammar/ScriptBaseVisitor.h"
#include "script/interpreter/AstNode.h"
#include "script/interpreter/RunGuard.h"

namespace VeskScript {

// A declaration is enough here: DeclaredParam returns this struct by value, and C++ lets a
// function be declared with an incomplete return type. Code that defines or calls that function
// needs the full struct.
struct FunctionParam;

class BuildAstVisitor final : public ScriptBaseVisitor {
public:
    explicit BuildAstVisitor(std::shared_ptr<AstTree> tree);

    // The node built for a context, or null.
    ASTNode* Build(antlr4::tree::ParseTree* tree);
    // Top-level statements from the first one that holds or follows a syntax error at
    // (line, column) are left out.
    void StopAt(size_t line, size_t column) {
        _stopLine = line;
        _stopColumn = column;
        // ANTLR counts columns from 0, so a column of 0 may be a real position and cannot also
        // mean that no stop was asked for; this flag says so instead. A second call replaces the
        // first position, even by a later one.
        _stop = true;
    }
    size_t SkippedFromLine() const { return _skippedFrom; }

    // Type lookup with the using table and generic arity; null when nothing has the name.
    static const engine::TypeInfo* ResolveType(const std::string& name, const std::vector<const engine::TypeInfo*>& typeArguments);

    // Collects the nearest T contexts below a node, in source order, without looking inside a
    // match. Take children A, B and C, where A is a T holding another T, B is no T but holds the T
    // b1, and C is a T: the result is A, b1, C. The node itself is not tested, must not be null,
    // and the tree keeps ownership of what is returned.
    template <typename T>
    static std::vector<T*> FindChildren(antlr4::tree::ParseTree* tree, std::vector<T*>* list = nullptr) {
        // Filled only by a call without a list; the recursive calls receive the address of the
        // outer vector and leave their own empty.
        std::vector<T*> own;
        std::vector<T*>& out = list ? *list : own;
        for (antlr4::tree::ParseTree* child : tree->children) {
            // The cast also accepts classes derived from T. ANTLR derives the context of a
            // labelled alternative from its rule's context, so asking for the rule's class finds
            // all its alternatives.
            if (auto* match = dynamic_cast<T*>(child)) out.push_back(match);
            else FindChildren<T>(child, &out);
        }
        // With a caller's list the matches are already in it and an empty vector goes back, so the
        // return value counts only when no list was passed.
        return list ? std::vector<T*>() : own;
    }

    // ANTLR's generated base visitor sends a rule here when it has no visit method of its own. A
    // rule added to the grammar therefore lands here until it gets an override.
    antlrcpp::Any visitChildren(antlr4::tree::ParseTree* node) override;

    // The override keyword ties these methods to the grammar: once a rule or label is renamed,
    // compilation fails here, where otherwise a method would stay behind that is not called any
    // more.
    antlrcpp::Any visitStatement_list(CSharpParser::Statement_listContext* ctx) override;
    antlrcpp::Any visitBlock(CSharpParser::BlockContext* ctx) override;
    antlrcpp::Any visitDeclarationStatement(CSharpParser::DeclarationStatementContext* ctx) override;
    antlrcpp::Any visitExpressionStatement(CSharpParser::ExpressionStatementContext* ctx) override;
    antlrcpp::Any visitLocal_variable_declaration(CSharpParser::Local_variable_declarationContext* ctx) override;
    antlrcpp::Any visitFunctionDeclarationStatement(CSharpParser::FunctionDeclarationStatementContext* ctx) override;
    antlrcpp::Any visitUsingClassDirective(CSharpParser::UsingClassDirectiveContext* ctx) override;
    antlrcpp::Any visitIfStatement(CSharpParser::IfStatementContext* ctx) override;
    antlrcpp::Any visitWhileStatement(CSharpParser::WhileStatementContext* ctx) override;
    antlrcpp::Any visitDoStatement(CSharpParser::DoStatementContext* ctx) override;
    antlrcpp::Any visitForStatement(CSharpParser::ForStatementContext* ctx) override;
    antlrcpp::Any visitForeachStatement(CSharpParser::ForeachStatementContext* ctx) override;
    antlrcpp::Any visitSwitchStatement(CSharpParser::SwitchStatementContext* ctx) override;
    antlrcpp::Any visitBreakStatement(CSharpParser::BreakStatementContext* ctx) override;
    antlrcpp::Any visitContinueStatement(CSharpParser::ContinueStatementContext* ctx) override;
    antlrcpp::Any visitReturnStatement(CSharpParser::ReturnStatementContext* ctx) override;
    antlrcpp::Any visitGotoStatement(CSharpParser::GotoStatementContext* ctx) override;

    // From here to visitPrimary_expression the methods follow the precedence levels, loosest
    // first. In 1 + 2 * 3 the product's context lies below the sum's, so the product is one
    // operand of the sum.
    antlrcpp::Any visitAssignment(CSharpParser::AssignmentContext* ctx) override;
    antlrcpp::Any visitConditional_expression(CSharpParser::Conditional_expressionContext* ctx) override;
    antlrcpp::Any visitNull_coalescing_expression(CSharpParser::Null_coalescing_expressionContext* ctx) override;
    antlrcpp::Any visitConditional_or_expression(CSharpParser::Conditional_or_expressionContext* ctx) override;
    antlrcpp::Any visitConditional_and_expression(CSharpParser::Conditional_and_expressionContext* ctx) override;
    antlrcpp::Any visitInclusive_or_expression(CSharpParser::Inclusive_or_expressionContext* ctx) override;
    antlrcpp::Any visitExclusive_or_expression(CSharpParser::Exclusive_or_expressionContext* ctx) override;
    antlrcpp::Any visitAnd_expression(CSharpParser::And_expressionContext* ctx) override;
    antlrcpp::Any visitEquality_expression(CSharpParser::Equality_expressionContext* ctx) override;
    antlrcpp::Any visitRelational_expression(CSharpParser::Relational_expressionContext* ctx) override;
    antlrcpp::Any visitShift_expression(CSharpParser::Shift_expressionContext* ctx) override;
    antlrcpp::Any visitAdditive_expression(CSharpParser::Additive_expressionContext* ctx) override;
    antlrcpp::Any visitMultiplicative_expression(CSharpParser::Multiplicative_expressionContext* ctx) override;
    antlrcpp::Any visitUnary_expression(CSharpParser::Unary_expressionContext* ctx) override;
    antlrcpp::Any visitPrimary_expression(CSharpParser::Primary_expressionContext* ctx) override;
    antlrcpp::Any visitParenthesisExpressions(CSharpParser::ParenthesisExpressionsContext* ctx) override;
    antlrcpp::Any visitTypeofExpression(CSharpParser::TypeofExpressionContext* ctx) override;
    antlrcpp::Any visitObjectCreationExpression(CSharpParser::ObjectCreationExpressionContext* ctx) override;
    antlrcpp::Any visitLiteralAccessExpression(CSharpParser::LiteralAccessExpressionContext* ctx) override;
    antlrcpp::Any visitSimpleNameExpression(CSharpParser::SimpleNameExpressionContext* ctx) override;
    antlrcpp::Any visitBaseAccessExpression(CSharpParser::BaseAccessExpressionContext* ctx) override;
    antlrcpp::Any visitSizeofExpression(CSharpParser::SizeofExpressionContext* ctx) override;
    antlrcpp::Any visitLiteral(CSharpParser::LiteralContext* ctx) override;
    antlrcpp::Any visitIdentifier(CSharpParser::IdentifierContext* ctx) override;
    antlrcpp::Any visitIsType(CSharpParser::IsTypeContext* ctx) override;
    antlrcpp::Any visitLambda_expression(CSharpParser::Lambda_expressionContext* ctx) override;
    antlrcpp::Any visitArgument_list(CSharpParser::Argument_listContext* ctx) override;
    antlrcpp::Any visitExpression_list(CSharpParser::Expression_listContext* ctx) override;
    antlrcpp::Any visitType_argument_list(CSharpParser::Type_argument_listContext* ctx) override;
    antlrcpp::Any visitCollection_initializer(CSharpParser::Collection_initializerContext* ctx) override;
    antlrcpp::Any visitArray_initializer(CSharpParser::Array_initializerContext* ctx) override;
    antlrcpp::Any visitElement_initializer(CSharpParser::Element_initializerContext* ctx) override;
    antlrcpp::Any visitObject_creation_expression(CSharpParser::Object_creation_expressionContext* ctx) override;
    antlrcpp::Any visitPredefined_type(CSharpParser::Predefined_typeContext* ctx) override;
    antlrcpp::Any visitSimple_type(CSharpParser::Simple_typeContext* ctx) override;
    antlrcpp::Any visitType_(CSharpParser::Type_Context* ctx) override;
    antlrcpp::Any visitNamespace_or_type_name(CSharpParser::Namespace_or_type_nameContext* ctx) override;

private:
    // T has to be named in the call, since no argument mentions it, while the types in A are
    // deduced and keep lvalues and rvalues apart.
    template <typename T, typename... A>
    T* Make(antlr4::ParserRuleContext* ctx, A&&... args);
    // The parameter type matters: a pointer to a derived node becomes an ASTNode pointer before it
    // is wrapped. An Any gives back only the exact type it holds, so one wrapping the derived
    // pointer would fail to be read as ASTNode*.
    static antlrcpp::Any Result(ASTNode* node) { return antlrcpp::Any(node); }
    // An expression that must be there; a missing one (left by error recovery) fails the build.
    ASTNode* Expr(antlr4::tree::ParseTree* tree);
    // The type a type context names; a build error when it names none.
    const engine::TypeInfo* TypeOf(antlr4::tree::ParseTree* tree);
    // A parameter written "type name", with "= default" after it or not.
    FunctionParam DeclaredParam(antlr4::ParserRuleContext* declared);
    // local_variable_type: var, function, or a type.
    const engine::TypeInfo* VariableTypeOf(antlr4::tree::ParseTree* tree);
    const engine::TypeInfo* ApplyRanks(const engine::TypeInfo* type, const std::vector<int>& ranks);
    ASTNode* BinaryChain(antlr4::ParserRuleContext* ctx);
    ASTNode* ListOf(antlr4::ParserRuleContext* ctx, size_t first, size_t step, bool stopAtBrace);
    ASTNode* ExpressionsOf(antlr4::ParserRuleContext* ctx);
    void CheckDepth();

    // A shared owner, so the tree this points to lives at least as long as the visitor does, and
    // longer if someone else holds it too.
    std::shared_ptr<AstTree> _tree;
    StackProbe _probe;
    bool _stop = false;
    size_t _stopLine = 0;
    size_t _stopColumn = 0;
    // ANTLR counts lines from 1, so the initial 0 cannot be mistaken for a line of the script.
    size_t _skippedFrom = 0;
    int _statementLists = 0;
};

}  // namespace VeskScript
