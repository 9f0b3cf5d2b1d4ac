#pragma once
// Base of every visitor over a script's parse tree: the generated base visitor, whose visits
// all yield the last child's result, plus a visit of a primary expression's start taken as its
// plain rule. The generator makes no such visit because every alternative of that rule is
// labelled, so no accept() leads to it; the syntax-tree builder calls it directly.
//
// Results travel in the runtime's antlrcpp::Any, whose default (none) is isNull(). It keeps
// only values that copy without throwing: carry nodes as shared pointers, not as strings or
// other throwing copies, which come back empty from the default visit.
#include "script/grammar/ScriptGrammar.h"

namespace VeskScript {

class ScriptBaseVisitor : public csharp_grammar::CSharpParserBaseVisitor {
public:
    virtual antlrcpp::Any visitPrimary_expression_start(CSharpParser::Primary_expression_startContext* context) {
        return visitChildren(context);
    }
};

}  // namespace VeskScript
