/*
 * Gives the variables of a syntax tree their slots before it runs, so that names need no search by
 * text. Each function, and the script itself, is one activation with a growing slot count, and
 * blocks inside it take consecutive ranges of that frame. For each scope Collect first adds the
 * declared names, then Walk visits the children, links identifiers to the slots they may mean and
 * calls Resolved on the nodes. Declarations directly in the top scope get no slot and stay known
 * by name.
 */
#include "script/interpreter/ScopeResolver.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "script/interpreter/FunctionNode.h"
#include "script/interpreter/MemberNodes.h"
#include "script/interpreter/Nodes.h"
#include "script/interpreter/ScriptError.h"

namespace VeskScript {

namespace {

// The frame being laid out for one function or script; size is the next free slot and, at the end,
// the frame's size.
struct Activation {
    std::uint32_t size = 0;
};

struct StaticScope {
    StaticScope* parent = nullptr;  // none above a call's scope: the top scope, by name
    bool top = false;               // a top scope: declarations there are kept by name
    Activation* activation = nullptr;
    std::vector<std::pair<Symbol, std::uint32_t>> names;
    std::uint32_t first = 0;

    int Find(Symbol s) const {
        for (const auto& [name, slot] : names)
            if (name == s) return static_cast<int>(slot);
        return -1;
    }
    void Add(Symbol s) {
        // A name declared twice in one scope shares one slot.
        if (Find(s) < 0) names.emplace_back(s, activation->size++);
    }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(names.size()); }
};

class Resolver {
public:
    void Walk(ASTNode* node, StaticScope& scope);

private:
    // The names a statement declares in the scope it runs in: declarations, also inside blocks.
    static void Collect(ASTNode* node, StaticScope& scope);
    // The new range starts at the next free slot. All names of a scope must be collected before a
    // scope inside it is opened, or first and Count() would cover slots of the inner one.
    StaticScope Open(StaticScope& parent) {
        StaticScope s;
        s.parent = &parent;
        s.activation = parent.activation;
        s.first = parent.activation->size;
        return s;
    }
    void WalkAll(const std::vector<ASTNode*>& nodes, StaticScope& scope) {
        for (ASTNode* n : nodes) Walk(n, scope);
    }
    void Function(FunctionNode* f);

    // Walks open at once, functions inside functions included.
    int _depth = 0;
};

// Looks through nested statement lists but not into conditionals, loops, switches or functions,
// which open scopes of their own. Names with "$" are left out, since they belong to the top scope.
void Resolver::Collect(ASTNode* node, StaticScope& scope) {
    if (!node) return;
    if (auto* d = dynamic_cast<LocalVariableDefinition*>(node)) {
        if (!Symbols::IsTopLevel(d->symbol)) scope.Add(d->symbol);
    } else if (auto* list = dynamic_cast<StatementsListNode*>(node)) {
        for (ASTNode* s : list->statements) Collect(s, scope);
    }
}

// A function starts a fresh frame with no parent scope, so its body can't reach slots of the code
// around it. For parameters a and b, a local c and a d inside an if, the slots are 0, 1, 2 and 3;
// ownCount is 3 and frameSize 4.
void Resolver::Function(FunctionNode* f) {
    Activation activation;
    StaticScope call;
    call.activation = &activation;
    for (const FunctionParam& p : f->parametters)
        if (!Symbols::IsTopLevel(p.symbol)) call.Add(p.symbol);
    Collect(f->statements, call);
    for (FunctionParam& p : f->parametters) {
        // A "$" parameter was not added above and gets -1.
        p.slot = call.Find(p.symbol);
        p.declared = DeclaredType::Of(p.paramType);
        Walk(p.defaultValue, call);
    }
    Walk(f->statements, call);
    f->frameSize = activation.size;
    f->ownCount = call.Count();
}

void Resolver::Walk(ASTNode* node, StaticScope& scope) {
    if (!node) return;
    if (++_depth > ScopeResolver::kMaxDepth) throw ScriptError("Script nested too deeply to build");
    // Lowers the depth on every way out, the early return for scene paths and "$" names included.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{_depth};

    if (auto* id = dynamic_cast<IdentifierNode*>(node)) {
        if (id->ScenePath() || id->TopLevel()) return;
        // Goes from the inner scope outwards and keeps every match, not just the first: an inner x
        // whose declaration hasn't run yet must still let the outer x be found. The walk ends at
        // the top scope, whose variables are looked up by name at run time.
        for (StaticScope* s = &scope; s && !s->top; s = s->parent)
            if (int slot = s->Find(id->symbol); slot >= 0) id->AddSlot(static_cast<std::uint32_t>(slot));
    } else if (auto* d = dynamic_cast<LocalVariableDefinition*>(node)) {
        Walk(d->initializer, scope);
        // Relies on Collect having added the name to this very scope.
        d->slot = scope.top ? -1 : scope.Find(d->symbol);
    } else if (auto* list = dynamic_cast<StatementsListNode*>(node)) {
        WalkAll(list->statements, scope);
    } else if (auto* list = dynamic_cast<ExpressionsListNode*>(node)) {
        WalkAll(list->expressions, scope);
    } else if (auto* c = dynamic_cast<ConditionalNode*>(node)) {
        Walk(c->conditionExpression, scope);
        // The branches get separate ranges: if each declares one variable and the next free slot
        // is 4, then has {4, 1} and else {5, 1}. A missing else leaves an empty range.
        StaticScope then = Open(scope);
        Collect(c->thenStatement, then);
        c->thenScope = {then.first, then.Count()};
        Walk(c->thenStatement, then);
        StaticScope otherwise = Open(scope);
        Collect(c->elseStatement, otherwise);
        c->elseScope = {otherwise.first, otherwise.Count()};
        Walk(c->elseStatement, otherwise);
    } else if (auto* l = dynamic_cast<LoopNode*>(node)) {
        // Initialization, increment and body share one scope, and all three are collected before
        // any is walked, so the condition can find names from each of them.
        StaticScope loop = Open(scope);
        Collect(l->initialization, loop);
        Collect(l->increment, loop);
        Collect(l->statements, loop);
        l->scope = {loop.first, loop.Count()};
        Walk(l->initialization, loop);
        Walk(l->condition, loop);
        Walk(l->increment, loop);
        Walk(l->statements, loop);
    } else if (auto* f = dynamic_cast<ForeachLoopNode*>(node)) {
        StaticScope loop = Open(scope);
        Collect(f->localVariable, loop);
        Collect(f->statements, loop);
        f->scope = {loop.first, loop.Count()};
        Walk(f->localVariable, loop);
        // The collection is resolved inside the loop's scope, so a name equal to the loop variable
        // gets that slot first and any outer slot after it.
        Walk(f->collection, loop);
        Walk(f->statements, loop);
    } else if (auto* sw = dynamic_cast<SwitchBlockNode*>(node)) {
        StaticScope block = Open(scope);
        // The block declares nothing itself, hence the count of 0; variables belong to the
        // sections, each with its own range.
        sw->scope = {block.first, 0};
        Walk(sw->conditionExpression, block);
        for (SwitchSection& section : sw->sections) {
            WalkAll(section.labels, block);
            StaticScope inner = Open(block);
            Collect(section.statements, inner);
            section.scope = {inner.first, inner.Count()};
            Walk(section.statements, inner);
        }
    } else if (auto* fn = dynamic_cast<FunctionNode*>(node)) {
        Function(fn);
    } else if (auto* a = dynamic_cast<AssignmentNode*>(node)) {
        Walk(a->variable, scope);
        Walk(a->expression, scope);
    } else if (auto* b = dynamic_cast<BinaryOperatorNode*>(node)) {
        Walk(b->expressionA, scope);
        Walk(b->expressionB, scope);
    } else if (auto* u = dynamic_cast<UnaryOperatorNode*>(node)) {
        Walk(u->expression, scope);
    } else if (auto* p = dynamic_cast<PostOperatorNode*>(node)) {
        Walk(p->expression, scope);
    } else if (auto* cast = dynamic_cast<CastOperatorNode*>(node)) {
        Walk(cast->expression, scope);
    } else if (auto* ce = dynamic_cast<ConditionalExpression*>(node)) {
        Walk(ce->condition, scope);
        Walk(ce->trueExpression, scope);
        Walk(ce->falseExpression, scope);
    } else if (auto* nc = dynamic_cast<NullCoalescingNode*>(node)) {
        Walk(nc->expressionA, scope);
        Walk(nc->expressionB, scope);
    } else if (auto* r = dynamic_cast<ReturnNode*>(node)) {
        Walk(r->returnValue, scope);
    } else if (auto* m = dynamic_cast<MemberAccessNode*>(node)) {
        // Only the object expression is walked; the member's name is no variable.
        Walk(m->variable, scope);
    } else if (auto* call = dynamic_cast<MethodCallNode*>(node)) {
        Walk(call->method, scope);
        WalkAll(call->parametters, scope);
    } else if (auto* ix = dynamic_cast<IndexerAccessNode*>(node)) {
        Walk(ix->variable, scope);
        WalkAll(ix->indicesExpression, scope);
    } else if (auto* o = dynamic_cast<ObjectCreationNode*>(node)) {
        WalkAll(o->parametters, scope);
        WalkAll(o->arrayInitializer, scope);
        WalkAll(o->arrayDimentions, scope);
    } else if (!dynamic_cast<LitteralNode*>(node) && !dynamic_cast<TypeNode*>(node) && !dynamic_cast<NoOpNode*>(node) &&
               !dynamic_cast<BreakNode*>(node) && !dynamic_cast<ContinueNode*>(node)) {
        // A node type without a branch here stops the build, rather than running with names that
        // were never linked.
        throw ScriptError(std::string("No scope rule for ") + node->ClassName());
    }
    // Comes after the children, whose slots are settled by now, so a node can choose its integer
    // shortcuts from them.
    node->Resolved();
}

}  // namespace

// Returns the slots needed by blocks standing directly in the script; functions keep their own
// frameSize.
std::uint32_t ScopeResolver::ResolveScript(ASTNode* root) {
    Activation activation;
    StaticScope top;
    top.top = true;
    top.activation = &activation;
    Resolver().Walk(root, top);
    return activation.size;
}

}  // namespace VeskScript
