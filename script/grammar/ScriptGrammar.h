#pragma once
// The generated script lexer, parser, visitor and listener, named from the library's
// namespace. The generated code lives in VeskScript::VeskScript (lexer) and
// VeskScript::VeskScript::csharp_grammar (parser); inside namespace VeskScript a bare
// `VeskScript::` means the inner one, so spell those with a leading `::` or use these names.
#include "CSharpLexer.h"
#include "CSharpParser.h"
#include "CSharpParserBaseListener.h"
#include "CSharpParserBaseVisitor.h"
#include "CSharpParserListener.h"
#include "CSharpParserVisitor.h"

namespace VeskScript {

namespace csharp_grammar = ::VeskScript::VeskScript::csharp_grammar;
using CSharpLexer = ::VeskScript::VeskScript::CSharpLexer;
using CSharpParser = csharp_grammar::CSharpParser;
using CSharpParserVisitor = csharp_grammar::CSharpParserVisitor;
using CSharpParserListener = csharp_grammar::CSharpParserListener;
using CSharpParserBaseListener = csharp_grammar::CSharpParserBaseListener;

}  // namespace VeskScript
