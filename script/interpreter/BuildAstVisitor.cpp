/*
 * Walks a parse tree and builds the interpreter's nodes, which the shared AstTree owns and which
 * link to each other by raw pointers. Build sends a context to its visit method, which reads the
 * children by their grammar position and hands back a node wrapped by Result, or nothing. Expr and
 * TypeOf sit on top of Build for places that need a node or a type, and turn a gap left by a
 * syntax error into a ScriptError. Types and using directives are resolved during the walk, so a
 * directive counts for the names built after it. Nesting is bounded by a stack probe that is
 * checked at the points of recursion.
 */
#include "script/interpreter/BuildAstVisitor.h"

#include <fmt/format.h>

#include "engine/reflect/TypeInfo.h"
#include "script/interpreter/FunctionNode.h"
#include "script/interpreter/MemberNodes.h"
#include "script/interpreter/Nodes.h"
#include "script/interpreter/ScriptContext.h"
#include "script/interpreter/ScriptError.h"
#include "script/interpreter/TypeConversions.h"

namespace VeskScript {

using antlr4::ParserRuleContext;
using antlr4::tree::ParseTree;
using antlr4::tree::TerminalNode;
using engine::TypeInfo;
using engine::TypeRegistry;
using P = CSharpParser;

namespace {

// The builder's share of the native stack: deep nesting ends in a build error.
constexpr size_t kBuildStackBudget = 1u << 20;

// Error recovery can leave a context with fewer children than its rule describes, so a missing
// position reads as null. Text, IsToken and Build all accept that null, which lets callers chain
// them without checks of their own.
ParseTree* Child(ParserRuleContext* ctx, size_t i) { return i < ctx->children.size() ? ctx->children[i] : nullptr; }

// The runtime joins the tokens below the node with nothing between them, so `a + b` reads as
// "a+b". Error messages built from this show the source without its spaces.
std::string Text(ParseTree* t) { return t ? t->getText() : std::string(); }

int LineOf(ParserRuleContext* ctx) { return ctx && ctx->getStart() ? static_cast<int>(ctx->getStart()->getLine()) : 0; }

// The cast of a null pointer gives null, so a missing child is simply not the token.
bool IsToken(ParseTree* t, size_t type) {
    auto* term = dynamic_cast<TerminalNode*>(t);
    return term && term->getSymbol()->getType() == type;
}

// Whether a context holds a syntax error: an error node, or a rule the parser gave up on.
bool HoldsError(ParseTree* t) {
    if (dynamic_cast<antlr4::tree::ErrorNode*>(t)) return true;
    if (auto* ctx = dynamic_cast<ParserRuleContext*>(t)) {
        // The stored exception has to be tested as well, because a rule can give up without
        // leaving an error node among its children.
        if (ctx->exception) return true;
        for (ParseTree* c : ctx->children)
            if (HoldsError(c)) return true;
    }
    return false;
}

// The children are the two brackets and the commas between them: "[]" has 2, giving rank 1, and
// "[,]" has 3, giving rank 2. The argument must not be null.
int RankOf(ParseTree* rankSpecifier) { return static_cast<int>(rankSpecifier->children.size()) - 1; }

[[noreturn]] void Fail(const std::string& what) { throw ScriptError(what); }

}  // namespace

BuildAstVisitor::BuildAstVisitor(std::shared_ptr<AstTree> tree) : _tree(std::move(tree)), _probe(kBuildStackBudget) {}

// The returned pointer belongs to the tree, so callers may drop it or share it but never delete
// it. Nodes that end up unused, and those of a build that fails halfway, stay in the tree until it
// is destroyed.
template <typename T, typename... A>
T* BuildAstVisitor::Make(ParserRuleContext* ctx, A&&... args) {
    return _tree->Make<T>(LineOf(ctx), std::forward<A>(args)...);
}

// Called from Build and visitChildren, through which the walk recurses, so that deep nesting
// leaves as an exception that can be caught instead of running off the native stack, which cannot.
void BuildAstVisitor::CheckDepth() {
    if (_probe.Exceeded()) Fail("Script nested too deeply to build");
}

ASTNode* BuildAstVisitor::Build(ParseTree* tree) {
    if (!tree) return nullptr;
    CheckDepth();
    antlrcpp::Any r = tree->accept(this);
    // The any matches the exact stored type: a visit method that put in a LoopNode* would look
    // here as if it had built nothing. That is why the visit methods pass their node through
    // Result. A null answer is legal, for example for an empty block, and the caller decides
    // whether it can live with it.
    if (r.isNull() || !r.is<ASTNode*>()) return nullptr;
    return r.as<ASTNode*>();
}

// Rules without a visit method of their own come through here, and the runtime's default keeps the
// result of the last child. Such levels recurse without passing Build, so they need their own
// depth check.
antlrcpp::Any BuildAstVisitor::visitChildren(ParseTree* node) {
    CheckDepth();
    return ScriptBaseVisitor::visitChildren(node);
}

// For operands and conditions that must exist. Use Build instead where null has a meaning, as with
// a loop body that is an empty block.
ASTNode* BuildAstVisitor::Expr(ParseTree* tree) {
    ASTNode* n = Build(tree);
    if (!n) Fail("Incomplete expression " + Text(tree));
    return n;
}

const TypeInfo* BuildAstVisitor::TypeOf(ParseTree* tree) {
    ASTNode* n = Build(tree);
    // A dotted name can also build a MemberAccessNode, when its last part is a member of a type;
    // in a type position that is refused here, together with a TypeNode whose lookup found
    // nothing.
    auto* t = dynamic_cast<TypeNode*>(n);
    if (!t || !t->baseType) Fail("Failed parsing Type " + Text(tree));
    return t->baseType;
}

FunctionParam BuildAstVisitor::DeclaredParam(ParserRuleContext* declared) {
    FunctionParam p;
    p.paramType = TypeOf(Child(declared, 0));
    p.identifier = Text(Child(declared, 1));
    p.symbol = Symbols::Intern(p.identifier);
    // The children are type, name, "=" and default, so a fourth child means that a default was
    // written. It is kept as a node, not as a value.
    if (declared->children.size() > 3) p.defaultValue = Expr(Child(declared, 3));
    return p;
}

// Accepts either the context around a type or the bare token. The two keywords must be tested
// before TypeOf, which would look for a type of that name and fail.
const TypeInfo* BuildAstVisitor::VariableTypeOf(ParseTree* tree) {
    auto* ctx = dynamic_cast<ParserRuleContext*>(tree);
    ParseTree* only = ctx ? Child(ctx, 0) : tree;
    // `var` declares a variable of the root object type: it holds any value unconverted.
    if (IsToken(only, P::VAR)) return TypeRegistry::ObjectType();
    // A variable declared with the function keyword has the same type as the one that a function
    // declaration makes.
    if (IsToken(only, P::FUNCTION)) return TypeRegistry::Of<ICallable>();
    return TypeOf(only);
}

// For int[][,] the ranks are {1, 2}: the walk from the back first makes the two-dimensional array
// of int, then the one-dimensional array of that. An empty list gives the type back unchanged, so
// callers need not test for it.
const TypeInfo* BuildAstVisitor::ApplyRanks(const TypeInfo* type, const std::vector<int>& ranks) {
    // int[][,] is an array of two-dimensional arrays: the last specifier is the innermost.
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
        type = TypeConversions::MakeArrayType(type, *it);
        if (!type) Fail("Failed making an array type");
    }
    return type;
}

// Gives null for an unknown name instead of failing, because callers go on to try another reading
// of it. The arity is added after the using lookup, so that lookup sees the plain name: List with
// one argument is then searched as List`1, and the definition found is closed over the arguments.
const TypeInfo* BuildAstVisitor::ResolveType(const std::string& name, const std::vector<const TypeInfo*>& typeArguments) {
    std::string full = ScriptContext::ResolveUsing(name);
    if (!typeArguments.empty()) full += "`" + std::to_string(typeArguments.size());
    const TypeInfo* t = TypeConversions::ResolveType(full);
    if (!t || typeArguments.empty()) return t;
    return TypeRegistry::MakeGeneric(t, typeArguments);
}

// ---- statements ----

antlrcpp::Any BuildAstVisitor::visitStatement_list(P::Statement_listContext* ctx) {
    auto* list = Make<StatementsListNode>(ctx);
    // The counter is zero just for the first list this builder visits, which is the outermost one
    // since parents are visited before their children. Blocks and function bodies inside it are
    // therefore never cut at the stop position. A second build with the same builder would have no
    // root list.
    bool root = _statementLists++ == 0;
    for (ParseTree* child : ctx->children) {
        if (root && _stop) {
            auto* statement = dynamic_cast<ParserRuleContext*>(child);
            antlr4::Token* stop = statement ? statement->getStop() : nullptr;
            bool after = !stop || stop->getLine() > _stopLine ||
                         (stop->getLine() == _stopLine && stop->getCharPositionInLine() >= _stopColumn);
            // A statement with a syntax error ends the list even before the stop position, and
            // nothing behind it is built, so the list is an unbroken run from the start of the
            // script.
            if (after || HoldsError(child)) {
                _skippedFrom = statement && statement->getStart() ? statement->getStart()->getLine() : _stopLine;
                break;
            }
        }
        // Statements that build no node, such as an empty block, leave no entry, so the list holds
        // no nulls.
        if (ASTNode* n = Build(child)) list->statements.push_back(n);
    }
    return Result(list);
}

antlrcpp::Any BuildAstVisitor::visitBlock(P::BlockContext* ctx) {
    // Two children are just the braces. The null given then is what an empty body looks like to
    // the loop, conditional and function nodes.
    if (ctx->children.size() > 2) return Result(Build(Child(ctx, 1)));
    return Result(nullptr);
}

antlrcpp::Any BuildAstVisitor::visitDeclarationStatement(P::DeclarationStatementContext* ctx) {
    return Result(Build(Child(ctx, 0)));
}

antlrcpp::Any BuildAstVisitor::visitExpressionStatement(P::ExpressionStatementContext* ctx) {
    ASTNode* n = Build(Child(ctx, 0));
    // Marks the outermost node of the expression only; the operands below it must still give
    // values.
    if (n) n->_resultUnused = true;
    return Result(n);
}

antlrcpp::Any BuildAstVisitor::visitLocal_variable_declaration(P::Local_variable_declarationContext* ctx) {
    const TypeInfo* type = VariableTypeOf(Child(ctx, 0));
    std::vector<ASTNode*> definitions;
    // The type is child 0 and commas separate the declarators, so those sit at 1, 3, 5. The type
    // is resolved once and shared by them all.
    for (size_t i = 1; i < ctx->children.size(); i += 2) {
        auto* declarator = dynamic_cast<ParserRuleContext*>(ctx->children[i]);
        if (!declarator) continue;
        ASTNode* init = nullptr;
        std::string name;
        // A lone child is the bare name; otherwise the children are name, "=" and initial value.
        if (declarator->children.size() == 1) {
            name = Text(declarator);
        } else {
            name = Text(Child(declarator, 0));
            init = Expr(Child(declarator, 2));
            // int[] a = {1, 2}: the braced list makes an array of the declared type.
            if (auto* items = dynamic_cast<ExpressionsListNode*>(init); items && type && type->IsArray()) {
                auto* creation = Make<ObjectCreationNode>(declarator, type);
                creation->hasInitializer = true;
                creation->arrayInitializer = items->expressions;
                init = creation;
            }
        }
        definitions.push_back(Make<LocalVariableDefinition>(declarator, type, name, init));
    }
    // A single definition is returned as itself. `int a = 1, b = 2` becomes a list of two
    // definitions in source order, so a later initial value can build on an earlier variable.
    if (definitions.size() == 1) return Result(definitions[0]);
    auto* list = Make<StatementsListNode>(ctx);
    list->statements = std::move(definitions);
    return Result(list);
}

// A function declaration is built as the definition of a variable of callable type whose initial
// value is the function node. The function is thus reached by name like any other variable.
antlrcpp::Any BuildAstVisitor::visitFunctionDeclarationStatement(P::FunctionDeclarationStatementContext* ctx) {
    auto* declaration = dynamic_cast<P::Method_declarationContext*>(Child(ctx, 1));
    if (!declaration) Fail("Incomplete function declaration " + Text(ctx));
    auto* memberName = dynamic_cast<ParserRuleContext*>(Child(declaration, 0));
    if (!memberName || memberName->children.size() != 1)
        Fail("A script function is named by one identifier: " + Text(memberName));
    auto* function = Make<FunctionNode>(ctx);
    function->tree = _tree;
    // A null return type stands for void. For anything else TypeOf fails the build if the type is
    // unknown.
    function->returnType = IsToken(Child(ctx, 0), P::VOID) ? nullptr : TypeOf(Child(ctx, 0));
    for (auto* list : FindChildren<P::Formal_parameter_listContext>(declaration)) {
        if (!FindChildren<P::Parameter_arrayContext>(list).empty()) Fail("params arrays are not supported");
        for (auto* fixed : FindChildren<P::Fixed_parameterContext>(list))
            if (IsToken(Child(fixed, 0), P::ARGLIST)) Fail("__arglist is not supported");
        for (auto* arg : FindChildren<P::Arg_declarationContext>(list))
            function->parametters.push_back(DeclaredParam(arg));
    }
    // A block body is the last child. In the short form `=> value;` the last child is the
    // semicolon and the value stands just before it; it is wrapped in a return so that both forms
    // give their result the same way.
    ParseTree* last = declaration->children.back();
    if (dynamic_cast<P::Method_bodyContext*>(last)) {
        function->statements = Build(last);
    } else {
        ParseTree* body = declaration->children.size() >= 2 ? declaration->children[declaration->children.size() - 2] : nullptr;
        function->statements = Make<ReturnNode>(declaration, Expr(body));
    }
    return Result(Make<LocalVariableDefinition>(ctx, TypeRegistry::Of<ICallable>(), Text(memberName), function));
}

antlrcpp::Any BuildAstVisitor::visitUsingClassDirective(P::UsingClassDirectiveContext* ctx) {
    // Takes effect during the build, not when the script runs: type names further down are looked
    // up with it. That leaves the statement nothing to do at run time, hence the node without an
    // operation.
    ScriptContext::AddUsing(Text(Child(ctx, 1)));
    return Result(Make<NoOpNode>(ctx));
}

antlrcpp::Any BuildAstVisitor::visitIfStatement(P::IfStatementContext* ctx) {
    ASTNode* condition = Expr(Child(ctx, 2));
    ASTNode* then = Build(Child(ctx, 4));
    // The children are `if ( condition ) then else otherwise`, at 0 to 6, so more than five means
    // there is an else branch. Either branch may be null when it is an empty block.
    ASTNode* otherwise = ctx->children.size() > 5 ? Build(Child(ctx, 6)) : nullptr;
    return Result(Make<ConditionalNode>(ctx, condition, then, otherwise));
}

antlrcpp::Any BuildAstVisitor::visitWhileStatement(P::WhileStatementContext* ctx) {
    auto* loop = Make<LoopNode>(ctx, LoopType::WhileLoop);
    loop->condition = Expr(Child(ctx, 2));
    loop->statements = Build(Child(ctx, 4));
    return Result(loop);
}

antlrcpp::Any BuildAstVisitor::visitDoStatement(P::DoStatementContext* ctx) {
    auto* loop = Make<LoopNode>(ctx, LoopType::DoWhileLoop);
    // The body comes before the condition here, so the positions differ from while: `do body while
    // ( condition )` puts them at 1 and 4.
    loop->statements = Build(Child(ctx, 1));
    loop->condition = Expr(Child(ctx, 4));
    return Result(loop);
}

ASTNode* BuildAstVisitor::ExpressionsOf(ParserRuleContext* ctx) {
    // A declaration, or expressions at even positions with commas between.
    if (auto* declaration = dynamic_cast<P::Local_variable_declarationContext*>(Child(ctx, 0))) return Build(declaration);
    std::vector<ASTNode*> items;
    for (size_t i = 0; i < ctx->children.size(); i += 2) {
        items.push_back(Expr(ctx->children[i]));
        items.back()->_resultUnused = true;
    }
    // One expression stands for itself; `i++, j--` becomes a list that holds both in order. Their
    // values were marked unused above, since a loop header needs only their effect.
    if (items.size() == 1) return items[0];
    auto* list = Make<StatementsListNode>(ctx);
    list->statements = std::move(items);
    return list;
}

antlrcpp::Any BuildAstVisitor::visitForStatement(P::ForStatementContext* ctx) {
    auto* loop = Make<LoopNode>(ctx, LoopType::ForLoop);
    // Each of the three parts may be left out, which shifts everything behind it, so a cursor
    // steps over a part if present and then over its separator. For `for (;;) body` it stops at 2,
    // 3 and 4, finds no part, and takes the body at 5; with all parts present the body is at 8. A
    // missing condition stays null.
    size_t i = 2;
    if (Text(Child(ctx, i)) != ";") {
        if (auto* init = dynamic_cast<ParserRuleContext*>(Child(ctx, i))) loop->initialization = ExpressionsOf(init);
        ++i;
    }
    ++i;
    if (Text(Child(ctx, i)) != ";") {
        loop->condition = Expr(Child(ctx, i));
        ++i;
    }
    ++i;
    if (Text(Child(ctx, i)) != ")") {
        if (auto* step = dynamic_cast<ParserRuleContext*>(Child(ctx, i))) loop->increment = ExpressionsOf(step);
        ++i;
    }
    ++i;
    loop->statements = Build(Child(ctx, i));
    return Result(loop);
}

antlrcpp::Any BuildAstVisitor::visitForeachStatement(P::ForeachStatementContext* ctx) {
    const TypeInfo* type = VariableTypeOf(Child(ctx, 2));
    // The loop variable is a definition without an initial value, handed to the loop node along
    // with the collection. The children are `foreach ( type name in collection ) body`, at 0 to 7.
    auto* variable = Make<LocalVariableDefinition>(ctx, type, Text(Child(ctx, 3)), nullptr);
    ASTNode* collection = Expr(Child(ctx, 5));
    return Result(Make<ForeachLoopNode>(ctx, variable, collection, Build(Child(ctx, 7))));
}

antlrcpp::Any BuildAstVisitor::visitSwitchStatement(P::SwitchStatementContext* ctx) {
    auto* node = Make<SwitchBlockNode>(ctx, Expr(Child(ctx, 2)));
    // Children 0 to 4 are `switch ( value ) {` and the last one is the closing brace, so the
    // sections lie between.
    for (size_t i = 5; i + 1 < ctx->children.size(); ++i) {
        auto* section = dynamic_cast<P::Switch_sectionContext*>(ctx->children[i]);
        if (!section || section->children.empty()) continue;
        SwitchSection s;
        // The last child of a section is its statements and the ones before it are labels. `case
        // 1: default:` therefore gives one section with the label 1 and the default flag both set.
        for (size_t k = 0; k + 1 < section->children.size(); ++k) {
            auto* label = dynamic_cast<ParserRuleContext*>(section->children[k]);
            if (!label) continue;
            if (IsToken(Child(label, 0), P::DEFAULT)) s.isDefault = true;
            else s.labels.push_back(Expr(Child(label, 1)));
        }
        s.statements = Build(section->children.back());
        node->sections.push_back(std::move(s));
    }
    return Result(node);
}

antlrcpp::Any BuildAstVisitor::visitBreakStatement(P::BreakStatementContext* ctx) { return Result(Make<BreakNode>(ctx)); }

antlrcpp::Any BuildAstVisitor::visitContinueStatement(P::ContinueStatementContext* ctx) {
    return Result(Make<ContinueNode>(ctx));
}

antlrcpp::Any BuildAstVisitor::visitReturnStatement(P::ReturnStatementContext* ctx) {
    // `return;` has two children and gives a null value; a third child means there is an
    // expression at position 1.
    ASTNode* value = ctx->children.size() > 2 ? Expr(Child(ctx, 1)) : nullptr;
    return Result(Make<ReturnNode>(ctx, value));
}

antlrcpp::Any BuildAstVisitor::visitGotoStatement(P::GotoStatementContext* ctx) {
    // Refused while building, so the script fails even if the goto stands on a path that would
    // never run.
    Fail("goto is not supported: " + Text(ctx));
}

// ---- expressions ----

antlrcpp::Any BuildAstVisitor::visitAssignment(P::AssignmentContext* ctx) {
    // Nothing here checks that the target can be assigned to. The operator goes along as text, so
    // plain and compound assignments share one node type.
    ASTNode* target = Expr(Child(ctx, 0));
    std::string op = Text(Child(ctx, 1));
    return Result(Make<AssignmentNode>(ctx, op, target, Expr(Child(ctx, 2))));
}

antlrcpp::Any BuildAstVisitor::visitConditional_expression(P::Conditional_expressionContext* ctx) {
    // A context with one child is just a level of the grammar with no operator, so it adds no
    // node. Build rather than Expr lets a missing node pass up to the caller that knows whether it
    // matters.
    if (ctx->children.size() == 1) return Result(Build(Child(ctx, 0)));
    // The operands are built in separate statements because C++ does not fix the order of call
    // arguments. This way the leftmost faulty operand is the one reported.
    ASTNode* c = Expr(Child(ctx, 0));
    ASTNode* t = Expr(Child(ctx, 2));
    return Result(Make<ConditionalExpression>(ctx, c, t, Expr(Child(ctx, 4))));
}

antlrcpp::Any BuildAstVisitor::visitNull_coalescing_expression(P::Null_coalescing_expressionContext* ctx) {
    if (ctx->children.size() == 1) return Result(Build(Child(ctx, 0)));
    ASTNode* a = Expr(Child(ctx, 0));
    return Result(Make<NullCoalescingNode>(ctx, a, Expr(Child(ctx, 2))));
}

// Folds a row of operators of equal precedence from the left: `10 - 3 - 2` has five children and
// becomes (10 - 3) - 2, which is 5, where grouping from the right would give 9. Precedence needs
// no care here, as tighter operators are already nested in child contexts. The nodes of one chain
// all carry the line on which the chain starts.
ASTNode* BuildAstVisitor::BinaryChain(ParserRuleContext* ctx) {
    if (ctx->children.size() == 1) return Build(Child(ctx, 0));
    ASTNode* left = Expr(Child(ctx, 0));
    for (size_t i = 1; i + 1 < ctx->children.size(); i += 2) {
        std::string op = Text(ctx->children[i]);
        ASTNode* right = Expr(ctx->children[i + 1]);
        left = Make<BinaryOperatorNode>(ctx, op, left, right);
    }
    return left;
}

antlrcpp::Any BuildAstVisitor::visitConditional_or_expression(P::Conditional_or_expressionContext* ctx) {
    return Result(BinaryChain(ctx));
}
antlrcpp::Any BuildAstVisitor::visitConditional_and_expression(P::Conditional_and_expressionContext* ctx) {
    return Result(BinaryChain(ctx));
}
antlrcpp::Any BuildAstVisitor::visitInclusive_or_expression(P::Inclusive_or_expressionContext* ctx) {
    return Result(BinaryChain(ctx));
}
antlrcpp::Any BuildAstVisitor::visitExclusive_or_expression(P::Exclusive_or_expressionContext* ctx) {
    return Result(BinaryChain(ctx));
}
antlrcpp::Any BuildAstVisitor::visitAnd_expression(P::And_expressionContext* ctx) { return Result(BinaryChain(ctx)); }
antlrcpp::Any BuildAstVisitor::visitEquality_expression(P::Equality_expressionContext* ctx) { return Result(BinaryChain(ctx)); }
antlrcpp::Any BuildAstVisitor::visitRelational_expression(P::Relational_expressionContext* ctx) {
    // The right side of `x is int` goes through visitIsType and arrives as a TypeNode, so a type
    // test is an ordinary binary operator whose right operand is a type.
    return Result(BinaryChain(ctx));
}
antlrcpp::Any BuildAstVisitor::visitShift_expression(P::Shift_expressionContext* ctx) { return Result(BinaryChain(ctx)); }
antlrcpp::Any BuildAstVisitor::visitAdditive_expression(P::Additive_expressionContext* ctx) { return Result(BinaryChain(ctx)); }
antlrcpp::Any BuildAstVisitor::visitMultiplicative_expression(P::Multiplicative_expressionContext* ctx) {
    return Result(BinaryChain(ctx));
}

antlrcpp::Any BuildAstVisitor::visitUnary_expression(P::Unary_expressionContext* ctx) {
    if (ctx->children.size() == 1) return Result(Build(Child(ctx, 0)));
    // An opening parenthesis as a direct child means a cast: `( type ) operand` puts the parts at
    // 1 and 3. A parenthesized expression arrives as a single child and has already left above.
    // The target type is resolved now, so an unknown one fails the build.
    if (Text(Child(ctx, 0)) == "(") {
        const TypeInfo* type = TypeOf(Child(ctx, 1));
        return Result(Make<CastOperatorNode>(ctx, type, Expr(Child(ctx, 3))));
    }
    std::string op = Text(Child(ctx, 0));
    return Result(Make<UnaryOperatorNode>(ctx, op, Expr(Child(ctx, 1))));
}

antlrcpp::Any BuildAstVisitor::visitPrimary_expression(P::Primary_expressionContext* ctx) {
    if (ctx->children.empty()) return Result(nullptr);
    // With suffixes behind it the first part must give a node, since they are applied to it. Each
    // suffix then wraps what came before, so `f(1)[0]` becomes an indexer around a call around the
    // name f.
    ASTNode* current = ctx->children.size() == 1 ? Build(Child(ctx, 0)) : Expr(Child(ctx, 0));
    for (size_t i = 1; i < ctx->children.size(); ++i) {
        ParseTree* c = ctx->children[i];
        std::string text;
        if (dynamic_cast<TerminalNode*>(c)) text = Text(c);
        if (text == "++" || text == "--") {
            current = Make<PostOperatorNode>(ctx, text, current);
        } else if (auto* member = dynamic_cast<P::Member_accessContext*>(c)) {
            auto* access = Make<MemberAccessNode>(member, current, Text(Child(member, 1)));
            if (member->children.size() == 3) {
                access->hasGenericParametters = true;
                for (size_t k = 1; k < member->children[2]->children.size(); k += 2)
                    access->genericParametters.push_back(TypeOf(member->children[2]->children[k]));
            }
            current = access;
        } else if (auto* call = dynamic_cast<P::Method_invocationContext*>(c)) {
            std::vector<ASTNode*> args;
            if (call->children.size() > 2) {
                // The argument list builds a list node of which only the expressions are taken
                // over. Without arguments the call holds just its two parentheses and this is
                // skipped.
                ASTNode* list = Build(Child(call, 1));
                if (auto* items = dynamic_cast<ExpressionsListNode*>(list)) args = items->expressions;
                else if (list) args.push_back(list);
            }
            current = Make<MethodCallNode>(call, current, std::move(args));
        } else if (auto* bracket = dynamic_cast<P::Bracket_expressionContext*>(c)) {
            size_t first = 1;
            bool nullConditional = false;
            // `a[0]` has its first index at child 1; in `a?[0]` the question mark moves it to 2.
            // The loop below steps over commas and leaves out the closing bracket.
            if (IsToken(Child(bracket, 0), P::INTERR)) {
                nullConditional = true;
                first = 2;
            }
            std::vector<ASTNode*> indices;
            for (size_t k = first; k + 1 < bracket->children.size(); k += 2) indices.push_back(Expr(bracket->children[k]));
            auto* indexer = Make<IndexerAccessNode>(bracket, current, std::move(indices));
            indexer->nullConditional = nullConditional;
            indexer->tree = _tree;
            current = indexer;
        } else {
            // Whatever recovery left here that is no known suffix fails the build; skipping it
            // would run an expression other than the one written.
            Fail("Incomplete expression " + Text(ctx));
        }
    }
    return Result(current);
}

antlrcpp::Any BuildAstVisitor::visitParenthesisExpressions(P::ParenthesisExpressionsContext* ctx) {
    // No node is made for the parentheses, because the grouping is already expressed by the
    // nesting.
    return Result(Expr(Child(ctx, 1)));
}

antlrcpp::Any BuildAstVisitor::visitTypeofExpression(P::TypeofExpressionContext* ctx) {
    ParseTree* operand = Child(ctx, 2);
    if (IsToken(operand, P::VOID)) return Result(Make<LitteralNode>(ctx, engine::Value()));
    if (auto* unbound = dynamic_cast<P::Unbound_type_nameContext*>(operand)) {
        // typeof(List<>): the generic definition of that arity.
        std::string name;
        int arity = 0;
        for (ParseTree* c : unbound->children) {
            // The angle brackets and commas are counted less one: `<>` gives 1 and `<,>` gives 2,
            // so Dictionary<,> is searched as Dictionary`2.
            if (auto* dims = dynamic_cast<P::Generic_dimension_specifierContext*>(c)) arity = static_cast<int>(dims->children.size()) - 1;
            else if (dynamic_cast<P::IdentifierContext*>(c)) name += (name.empty() ? "" : ".") + Text(c);
            else if (IsToken(c, P::DOUBLE_COLON)) Fail("Failed parsing Namespace or Type " + Text(unbound));
        }
        // The builder's own ResolveType takes the arity from the type arguments, and here there
        // are none to pass, so the lookup is spelled out.
        std::string full = ScriptContext::ResolveUsing(name);
        if (arity > 0) full += "`" + std::to_string(arity);
        const TypeInfo* t = TypeConversions::ResolveType(full);
        if (!t) Fail("Failed parsing Namespace or Type " + Text(unbound));
        return Result(Make<TypeNode>(ctx, t));
    }
    return Result(Make<TypeNode>(ctx, TypeOf(operand)));
}

antlrcpp::Any BuildAstVisitor::visitObjectCreationExpression(P::ObjectCreationExpressionContext* ctx) {
    const TypeInfo* type = nullptr;
    bool implicitArray = false;
    size_t i = 1;
    if (dynamic_cast<P::Type_Context*>(Child(ctx, 1))) {
        type = TypeOf(Child(ctx, 1));
        i = 2;
    } else if (dynamic_cast<P::Rank_specifierContext*>(Child(ctx, 1))) {
        // new[] { ... }: an array of the items' common type.
        if (RankOf(Child(ctx, 1)) != 1) Fail("An implicitly typed array has one dimension");
        implicitArray = true;
        i = 2;
    } else {
        Fail("Unhandled object creation");
    }
    std::vector<int> ranks;
    std::vector<ASTNode*> dimensions;
    bool hasDimensions = false;
    std::vector<ASTNode*> arguments;
    bool hasArguments = false;
    std::vector<ASTNode*> initializer;
    bool hasInitializer = false;
    // The flag is set even when the braces are empty, which keeps `new T() { }` apart from `new
    // T()`.
    auto takeInitializer = [&](ParseTree* t) {
        ASTNode* n = Build(t);
        hasInitializer = true;
        if (auto* items = dynamic_cast<ExpressionsListNode*>(n)) initializer = items->expressions;
        else if (n) initializer.push_back(n);
    };
    // Collects the parts in whatever combination they come; the type is worked out afterwards,
    // since it depends on all the ranks and dimensions together.
    for (; i < ctx->children.size(); ++i) {
        ParseTree* c = ctx->children[i];
        if (dynamic_cast<P::Rank_specifierContext*>(c)) {
            ranks.push_back(RankOf(c));
        } else if (IsToken(c, P::OPEN_BRACKET)) {
            hasDimensions = true;
            ParseTree* list = Child(ctx, i + 1);
            if (list) {
                for (size_t k = 0; k < list->children.size(); k += 2) dimensions.push_back(Expr(list->children[k]));
            }
            // Together with the loop's own step this passes the dimensions and the closing
            // bracket.
            i += 2;  // the list and "]"
        } else if (auto* args = dynamic_cast<P::Object_creation_expressionContext*>(c)) {
            hasArguments = true;
            if (args->children.size() > 2 && dynamic_cast<P::Argument_listContext*>(Child(args, 1))) {
                ASTNode* list = Build(Child(args, 1));
                if (auto* items = dynamic_cast<ExpressionsListNode*>(list)) arguments = items->expressions;
            }
            if (auto* init = dynamic_cast<P::Object_or_collection_initializerContext*>(args->children.back())) takeInitializer(init);
        } else if (dynamic_cast<P::Object_or_collection_initializerContext*>(c) || dynamic_cast<P::Array_initializerContext*>(c)) {
            takeInitializer(c);
        } else {
            Fail("Unhandled object creation");
        }
    }
    const TypeInfo* objectType = type;
    if (implicitArray) {
        objectType = nullptr;
    } else if (hasDimensions) {
        // For `new int[3][]` there is one dimension and the ranks are {1}: the element type
        // becomes int[], and the result is a one-dimensional array of those. `new int[2, 3]` has
        // two dimensions and no ranks, giving a two-dimensional array of int.
        objectType = TypeConversions::MakeArrayType(ApplyRanks(type, ranks), static_cast<int>(dimensions.size()));
    } else if (!ranks.empty()) {
        objectType = ApplyRanks(type, ranks);
    }
    if (!implicitArray && !objectType) Fail("Unhandled object creation");
    auto* node = Make<ObjectCreationNode>(ctx, objectType);
    // With `new[]` the type passed to the node is null, and this flag tells it that the element
    // type has to come from the items.
    node->implicitElementType = implicitArray;
    node->hasParametters = hasArguments;
    node->parametters = std::move(arguments);
    node->arrayDimentions = std::move(dimensions);
    node->hasInitializer = hasInitializer;
    node->arrayInitializer = std::move(initializer);
    return Result(node);
}

antlrcpp::Any BuildAstVisitor::visitLiteralAccessExpression(P::LiteralAccessExpressionContext* ctx) {
    // 1.ToString: the literal before the first ".", then the member after it.
    std::string text = Text(ctx);
    size_t dot = text.find('.');
    if (dot == std::string::npos) Fail("Invalid literal " + text);
    auto* literal = Make<LitteralNode>(ctx, TypeConversions::ParseLitteral(text.substr(0, dot)));
    return Result(Make<MemberAccessNode>(ctx, literal, text.substr(dot + 1)));
}

antlrcpp::Any BuildAstVisitor::visitSimpleNameExpression(P::SimpleNameExpressionContext* ctx) {
    if (ctx->children.size() == 1) return Result(Build(Child(ctx, 0)));
    // Name<T> at the start of an expression: a generic type (for its static members).
    std::vector<const TypeInfo*> args;
    ParseTree* list = Child(ctx, 1);
    // In `<int, string>` the brackets and the comma take positions 0, 2 and 4, so the types are at
    // 1 and 3.
    for (size_t k = 1; list && k < list->children.size(); k += 2) args.push_back(TypeOf(list->children[k]));
    const TypeInfo* t = ResolveType(Text(Child(ctx, 0)), args);
    if (!t) Fail("Type arguments after a name that is no generic type: " + Text(ctx));
    return Result(Make<TypeNode>(ctx, t));
}

antlrcpp::Any BuildAstVisitor::visitBaseAccessExpression(P::BaseAccessExpressionContext* ctx) {
    Fail("base is not supported: " + Text(ctx));
}

antlrcpp::Any BuildAstVisitor::visitSizeofExpression(P::SizeofExpressionContext* ctx) {
    Fail("sizeof is not supported: " + Text(ctx));
}

antlrcpp::Any BuildAstVisitor::visitLiteral(P::LiteralContext* ctx) {
    // The text is turned into a value once, at build time, however often the node is evaluated.
    return Result(Make<LitteralNode>(ctx, TypeConversions::ParseLitteral(Text(ctx))));
}

antlrcpp::Any BuildAstVisitor::visitIdentifier(P::IdentifierContext* ctx) {
    // The name is not looked up here, so an unknown one does not fail the build at this point.
    return Result(Make<IdentifierNode>(ctx, Text(ctx)));
}

antlrcpp::Any BuildAstVisitor::visitIsType(P::IsTypeContext* ctx) {
    const TypeInfo* type = TypeOf(Child(ctx, 0));
    std::vector<int> ranks;
    bool nullable = false;
    for (size_t i = 1; i < ctx->children.size(); ++i) {
        if (dynamic_cast<P::Rank_specifierContext*>(ctx->children[i])) ranks.push_back(RankOf(ctx->children[i]));
        else if (IsToken(ctx->children[i], P::INTERR)) nullable = true;
    }
    type = ApplyRanks(type, ranks);
    // Applied after the ranks, so the nullable wraps the finished array type and not its element.
    if (nullable) type = TypeRegistry::MakeNullable(type);
    return Result(Make<TypeNode>(ctx, type));
}

antlrcpp::Any BuildAstVisitor::visitLambda_expression(P::Lambda_expressionContext* ctx) {
    auto* function = Make<FunctionNode>(ctx);
    function->tree = _tree;
    auto* signature = dynamic_cast<ParserRuleContext*>(Child(ctx, 0));
    if (!signature) Fail("Incomplete lambda " + Text(ctx));
    // A lone identifier is the form without parentheses; in the other form the signature holds at
    // least the parentheses themselves.
    if (signature->children.size() == 1 && dynamic_cast<P::IdentifierContext*>(Child(signature, 0))) {
        // x => ...: one parameter of the root object type, taking any value as it is.
        FunctionParam p;
        p.paramType = TypeRegistry::ObjectType();
        p.identifier = Text(signature);
        p.symbol = Symbols::Intern(p.identifier);
        function->parametters.push_back(std::move(p));
    }
    for (auto* param : FindChildren<P::Explicit_anonymous_function_parameterContext>(signature))
        function->parametters.push_back(DeclaredParam(param));
    auto* body = dynamic_cast<ParserRuleContext*>(Child(ctx, 2));
    if (!body || body->children.empty()) Fail("Incomplete lambda " + Text(ctx));
    // A block is built as it stands and is null for `{ }`. An expression body becomes a return, so
    // `x => x + 1` gives its sum to the caller.
    if (dynamic_cast<P::BlockContext*>(Child(body, 0))) function->statements = Build(Child(body, 0));
    else function->statements = Make<ReturnNode>(body, Expr(Child(body, 0)));
    return Result(function);
}

// Takes every step-th child from first on, which passes over the separators. With stopAtBrace a
// trailing comma is harmless: in `{1, 2,}` the items are at 1 and 3, and position 5 is the closing
// brace, which ends the list. For `{}` the brace is already at position 1 and the list stays
// empty.
ASTNode* BuildAstVisitor::ListOf(ParserRuleContext* ctx, size_t first, size_t step, bool stopAtBrace) {
    auto* list = Make<ExpressionsListNode>(ctx);
    for (size_t i = first; i < ctx->children.size(); i += step) {
        ParseTree* c = ctx->children[i];
        if (stopAtBrace && (IsToken(c, P::CLOSE_BRACE) || IsToken(c, P::COMMA))) break;
        list->expressions.push_back(Expr(c));
    }
    return list;
}

antlrcpp::Any BuildAstVisitor::visitArgument_list(P::Argument_listContext* ctx) { return Result(ListOf(ctx, 0, 2, false)); }
antlrcpp::Any BuildAstVisitor::visitExpression_list(P::Expression_listContext* ctx) { return Result(ListOf(ctx, 0, 2, false)); }
antlrcpp::Any BuildAstVisitor::visitType_argument_list(P::Type_argument_listContext* ctx) {
    return Result(ListOf(ctx, 1, 2, false));
}
antlrcpp::Any BuildAstVisitor::visitCollection_initializer(P::Collection_initializerContext* ctx) {
    return Result(ListOf(ctx, 1, 2, true));
}
antlrcpp::Any BuildAstVisitor::visitArray_initializer(P::Array_initializerContext* ctx) { return Result(ListOf(ctx, 1, 2, true)); }

antlrcpp::Any BuildAstVisitor::visitElement_initializer(P::Element_initializerContext* ctx) {
    if (ctx->children.size() == 1) return Result(Expr(Child(ctx, 0)));
    // An element in braces of its own, such as the inner pair in `{ {"a", 1} }`, yields a list
    // node, so one item of the outer list can itself be a list.
    return Result(Expr(Child(ctx, 1)));
}

antlrcpp::Any BuildAstVisitor::visitObject_creation_expression(P::Object_creation_expressionContext* ctx) {
    // Gives the arguments alone. An initializer behind them is read by
    // visitObjectCreationExpression straight from the context.
    if (dynamic_cast<P::Argument_listContext*>(Child(ctx, 1))) return Result(Build(Child(ctx, 1)));
    return Result(nullptr);
}

// ---- types ----

antlrcpp::Any BuildAstVisitor::visitPredefined_type(P::Predefined_typeContext* ctx) {
    // Keywords are looked up directly, without the using directives. A miss is not reported here;
    // TypeOf checks the type before it is used.
    return Result(Make<TypeNode>(ctx, TypeConversions::ResolveType(Text(ctx))));
}

antlrcpp::Any BuildAstVisitor::visitSimple_type(P::Simple_typeContext* ctx) {
    return Result(Make<TypeNode>(ctx, TypeConversions::ResolveType(Text(ctx))));
}

antlrcpp::Any BuildAstVisitor::visitType_(P::Type_Context* ctx) {
    if (ctx->children.size() > 1) {
        const TypeInfo* type = TypeOf(Child(ctx, 0));
        std::vector<int> ranks;
        for (size_t i = 1; i < ctx->children.size(); ++i) ranks.push_back(RankOf(ctx->children[i]));
        return Result(Make<TypeNode>(ctx, ApplyRanks(type, ranks)));
    }
    // The whole text is tried as one name first, which settles plain and dotted names at once. If
    // that finds nothing, the children are visited, and visitNamespace_or_type_name reads type
    // arguments one by one.
    if (const TypeInfo* t = ResolveType(Text(ctx), {})) return Result(Make<TypeNode>(ctx, t));
    return visitChildren(ctx);
}

antlrcpp::Any BuildAstVisitor::visitNamespace_or_type_name(P::Namespace_or_type_nameContext* ctx) {
    std::string name;
    std::vector<const TypeInfo*> args;
    std::string last;
    for (ParseTree* c : ctx->children) {
        if (auto* list = dynamic_cast<P::Type_argument_listContext*>(c)) {
            for (size_t k = 1; k < list->children.size(); k += 2) args.push_back(TypeOf(list->children[k]));
        } else if (dynamic_cast<P::IdentifierContext*>(c)) {
            if (!name.empty()) name += ".";
            name += Text(c);
            last = Text(c);
        }
    }
    // The longest reading wins: the full dotted name as a type comes before a member of a shorter
    // one.
    if (const TypeInfo* t = ResolveType(name, args)) return Result(Make<TypeNode>(ctx, t));
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) Fail("Failed parsing Namespace or Type " + name);
    // The last part names a static member of the type before it.
    const TypeInfo* owner = ResolveType(name.substr(0, dot), args);
    if (!owner) Fail("Failed parsing Namespace or Type " + name);
    return Result(Make<MemberAccessNode>(ctx, Make<TypeNode>(ctx, owner), name.substr(dot + 1)));
}

}  // namespace VeskScript
