// Lexer of the script language: a subset of C# with a `function` keyword, big-number
// literals, and identifiers that may hold '/' so that a scene path such as a/b/c is one name.
// The order of the rules fixes the token type numbers; keep it.
lexer grammar CSharpLexer;

channels { COMMENTS, DIRECTIVES }

@lexer::preinclude {
#include <stack>
}

@lexer::members {
// Only the interpolation rules use these, and nothing enters those modes, so the counters
// stay at their start values; the actions still guard every stack access.
int interpolatedStringLevel = 0;
std::stack<bool> interpolatedVerbatiums;
std::stack<int> curlyLevels;
bool verbatium = false;
}

BYTE_ORDER_MARK: '\u00EF\u00BB\u00BF';

SINGLE_LINE_DOC_COMMENT: '///' InputCharacter* -> channel(COMMENTS);
DELIMITED_DOC_COMMENT: '/**' .*? '*/' -> channel(COMMENTS);
SINGLE_LINE_COMMENT: '//' InputCharacter* -> channel(COMMENTS);
DELIMITED_COMMENT: '/*' .*? '*/' -> channel(COMMENTS);
WHITESPACES: (Whitespace | NewLine)+ -> channel(HIDDEN);
SHARP: '#' -> mode(DIRECTIVE_MODE);

ARGLIST: '__arglist';
AS: 'as';
BOOL: 'bool';
BREAK: 'break';
BY: 'by';
BYTE: 'byte';
CASE: 'case';
CHAR: 'char';
CONTINUE: 'continue';
DECIMAL: 'decimal';
DEFAULT: 'default';
DO: 'do';
DOUBLE: 'double';
ELSE: 'else';
FALSE: 'false';
FIXED: 'fixed';
FLOAT: 'float';
FOR: 'for';
FOREACH: 'foreach';
IF: 'if';
IN: 'in';
INT: 'int';
IS: 'is';
LONG: 'long';
NEW: 'new';
// NULL would collide with the C macro in the generated code.
NULL_: 'null';
OBJECT: 'object';
OUT: 'out';
REF: 'ref';
RETURN: 'return';
SBYTE: 'sbyte';
SELECT: 'select';
SHORT: 'short';
STRING: 'string';
SWITCH: 'switch';
TRUE: 'true';
TYPEOF: 'typeof';
UINT: 'uint';
ULONG: 'ulong';
USHORT: 'ushort';
USING: 'using';
VAR: 'var';
FUNCTION: 'function';
VOID: 'void';
WHEN: 'when';
WHERE: 'where';
WHILE: 'while';

IDENTIFIER: '@'? IdentifierOrKeyword;
LITERAL_ACCESS: [0-9]+ IntegerTypeSuffix? '.' '@'? IdentifierOrKeyword;
INTEGER_LITERAL: [0-9]+ IntegerTypeSuffix?;
HEX_INTEGER_LITERAL: '0' [xX] HexDigit+ IntegerTypeSuffix?;
REAL_LITERAL: [0-9]* '.' [0-9]+ ExponentPart? [FfDdMm]? | [0-9]+ ([FfDdMm] | ExponentPart [FfDdMm]?);
HUGENUMBER_LITERAL: [0-9]+ '.' [0-9]+ '#' [0-9]+;
CHARACTER_LITERAL: '\'' (~['\\\r\n\u0085\u2028\u2029] | CommonCharacter) '\'';
REGULAR_STRING: '"' (~["\\\r\n\u0085\u2028\u2029] | CommonCharacter)* '"';
VERBATIUM_STRING: '@"' (~'"' | '""')* '"';

OPEN_BRACE: '{' {
if (interpolatedStringLevel > 0 && !curlyLevels.empty()) {
    curlyLevels.top() = curlyLevels.top() + 1;
}
};
CLOSE_BRACE: '}' {
if (interpolatedStringLevel > 0 && !curlyLevels.empty()) {
    curlyLevels.top() = curlyLevels.top() - 1;
    if (curlyLevels.top() == 0) {
        curlyLevels.pop();
        skip();
        popMode();
    }
}
};
OPEN_BRACKET: '[';
CLOSE_BRACKET: ']';
OPEN_PARENS: '(';
CLOSE_PARENS: ')';
DOT: '.';
COMMA: ',';
COLON: ':' {
if (interpolatedStringLevel > 0) {
    // A ':' inside an interpolation hole starts its format part unless a nested ':' or ')'
    // comes first; the end of the text ends the look.
    for (size_t ind = 1;; ++ind) {
        size_t next = _input->LA(ind);
        if (next == static_cast<size_t>(antlr4::IntStream::EOF) || next == ':' || next == ')') {
            break;
        }
        if (next == '}') {
            setMode(CSharpLexer::INTERPOLATION_FORMAT);
            break;
        }
    }
}
};
SEMICOLON: ';';
PLUS: '+';
MINUS: '-';
STAR: '*';
DIV: '/';
PERCENT: '%';
AMP: '&';
BITWISE_OR: '|';
CARET: '^';
BANG: '!';
TILDE: '~';
ASSIGNMENT: '=';
LT: '<';
GT: '>';
INTERR: '?';
DOUBLE_COLON: '::';
OP_COALESCING: '??';
OP_INC: '++';
OP_DEC: '--';
OP_AND: '&&';
OP_OR: '||';
OP_PTR: '->';
OP_EQ: '==';
OP_NE: '!=';
OP_LE: '<=';
OP_GE: '>=';
OP_ADD_ASSIGNMENT: '+=';
OP_SUB_ASSIGNMENT: '-=';
OP_MULT_ASSIGNMENT: '*=';
OP_DIV_ASSIGNMENT: '/=';
OP_MOD_ASSIGNMENT: '%=';
OP_AND_ASSIGNMENT: '&=';
OP_OR_ASSIGNMENT: '|=';
OP_XOR_ASSIGNMENT: '^=';
OP_LEFT_SHIFT: '<<';
OP_LEFT_SHIFT_ASSIGNMENT: '<<=';

// Interpolated strings: no rule enters these two modes; the rules stay for completeness.
mode INTERPOLATION_STRING;

DOUBLE_CURLY_INSIDE: '{{';
OPEN_BRACE_INSIDE: '{' { curlyLevels.push(1); } -> skip, pushMode(DEFAULT_MODE);
REGULAR_CHAR_INSIDE: { !verbatium }? SimpleEscapeSequence;
VERBATIUM_DOUBLE_QUOTE_INSIDE: { verbatium }? '""';
DOUBLE_QUOTE_INSIDE: '"' {
interpolatedStringLevel--;
if (!interpolatedVerbatiums.empty()) {
    interpolatedVerbatiums.pop();
}
verbatium = !interpolatedVerbatiums.empty() && interpolatedVerbatiums.top();
} -> popMode;
REGULAR_STRING_INSIDE: { !verbatium }? ~["\\{]+;
VERBATIUM_INSIDE_STRING: { verbatium }? ~["{]+;

mode INTERPOLATION_FORMAT;

DOUBLE_CURLY_CLOSE_INSIDE: '}}' -> type(FORMAT_STRING);
CLOSE_BRACE_INSIDE: '}' {
if (!curlyLevels.empty()) {
    curlyLevels.pop();
}
} -> skip, popMode;
FORMAT_STRING: ~'}'+;

// A '#' turns the rest of its line into a directive line; nothing reads these tokens.
mode DIRECTIVE_MODE;

DIRECTIVE_WHITESPACES: Whitespace+ -> channel(HIDDEN);
DIGITS: [0-9]+ -> channel(DIRECTIVES);
DIRECTIVE_TRUE: 'true' -> channel(DIRECTIVES), type(TRUE);
DIRECTIVE_FALSE: 'false' -> channel(DIRECTIVES), type(FALSE);
DEFINE: 'define' -> channel(DIRECTIVES);
UNDEF: 'undef' -> channel(DIRECTIVES);
DIRECTIVE_IF: 'if' -> channel(DIRECTIVES), type(IF);
ELIF: 'elif' -> channel(DIRECTIVES);
DIRECTIVE_ELSE: 'else' -> channel(DIRECTIVES), type(ELSE);
ENDIF: 'endif' -> channel(DIRECTIVES);
LINE: 'line' -> channel(DIRECTIVES);
ERROR: 'error' Whitespace+ -> channel(DIRECTIVES), mode(DIRECTIVE_TEXT);
WARNING: 'warning' Whitespace+ -> channel(DIRECTIVES), mode(DIRECTIVE_TEXT);
REGION: 'region' Whitespace* -> channel(DIRECTIVES), mode(DIRECTIVE_TEXT);
ENDREGION: 'endregion' Whitespace* -> channel(DIRECTIVES), mode(DIRECTIVE_TEXT);
PRAGMA: 'pragma' Whitespace+ -> channel(DIRECTIVES), mode(DIRECTIVE_TEXT);
DIRECTIVE_DEFAULT: 'default' -> channel(DIRECTIVES), type(DEFAULT);
DIRECTIVE_HIDDEN: 'hidden' -> channel(DIRECTIVES);
DIRECTIVE_OPEN_PARENS: '(' -> channel(DIRECTIVES), type(OPEN_PARENS);
DIRECTIVE_CLOSE_PARENS: ')' -> channel(DIRECTIVES), type(CLOSE_PARENS);
DIRECTIVE_BANG: '!' -> channel(DIRECTIVES), type(BANG);
DIRECTIVE_OP_EQ: '==' -> channel(DIRECTIVES), type(OP_EQ);
DIRECTIVE_OP_NE: '!=' -> channel(DIRECTIVES), type(OP_NE);
DIRECTIVE_OP_AND: '&&' -> channel(DIRECTIVES), type(OP_AND);
DIRECTIVE_OP_OR: '||' -> channel(DIRECTIVES), type(OP_OR);
DIRECTIVE_STRING: '"' ~["\r\n\u0085\u2028\u2029]* '"' -> channel(DIRECTIVES), type(STRING);
CONDITIONAL_SYMBOL: IdentifierOrKeyword -> channel(DIRECTIVES);
DIRECTIVE_SINGLE_LINE_COMMENT: '//' ~[\r\n\u0085\u2028\u2029]* -> channel(COMMENTS), type(SINGLE_LINE_COMMENT);
DIRECTIVE_NEW_LINE: NewLine -> channel(DIRECTIVES), mode(DEFAULT_MODE);

mode DIRECTIVE_TEXT;

TEXT: ~[\r\n\u0085\u2028\u2029]+ -> channel(DIRECTIVES);
TEXT_NEW_LINE: NewLine -> channel(DIRECTIVES), type(DIRECTIVE_NEW_LINE), mode(DEFAULT_MODE);

fragment InputCharacter: ~[\r\n\u0085\u2028\u2029];
fragment NewLineCharacter: [\r\n\u0085\u2028\u2029];
fragment IntegerTypeSuffix: [Ll]? [Uu] | [Uu]? [Ll];
fragment ExponentPart: [eE] [+\-]? [0-9]+;
fragment CommonCharacter: SimpleEscapeSequence | HexEscapeSequence | UnicodeEscapeSequence;
fragment SimpleEscapeSequence
    : '\\\'' | '\\"' | '\\\\' | '\\0' | '\\a' | '\\b' | '\\f' | '\\n' | '\\r' | '\\t' | '\\v'
    ;
fragment HexEscapeSequence
    : '\\x' HexDigit
    | '\\x' HexDigit HexDigit
    | '\\x' HexDigit HexDigit HexDigit
    | '\\x' HexDigit HexDigit HexDigit HexDigit
    ;
fragment NewLine: '\r\n' | [\r\n\u0085\u2028\u2029];
fragment Whitespace: UnicodeClassZS | [\t\u000B\u000C];
fragment UnicodeClassZS: [\u0020\u00A0\u1680\u180E\u2000-\u2006\u2008-\u200A\u202F\u205F\u3000];
fragment IdentifierOrKeyword: IdentifierStartCharacter IdentifierPartCharacter*;
fragment IdentifierStartCharacter: LetterCharacter | [_$@];
fragment IdentifierPartCharacter
    : LetterCharacter | DecimalDigitCharacter | ConnectingCharacter | CombiningCharacter | FormattingCharacter | '/'
    ;
fragment LetterCharacter
    : UnicodeClassLU | UnicodeClassLL | UnicodeClassLT | UnicodeClassLM | UnicodeClassLO | UnicodeClassNL
    | UnicodeEscapeSequence
    ;
fragment DecimalDigitCharacter: UnicodeClassND | UnicodeEscapeSequence;
fragment ConnectingCharacter: UnicodeClassPC | UnicodeEscapeSequence;
fragment CombiningCharacter: UnicodeClassMN | UnicodeClassMC | UnicodeEscapeSequence;
fragment FormattingCharacter: UnicodeClassCF | UnicodeEscapeSequence;
fragment UnicodeEscapeSequence
    : '\\u' HexDigit HexDigit HexDigit HexDigit
    | '\\U' HexDigit HexDigit HexDigit HexDigit HexDigit HexDigit HexDigit HexDigit
    ;
fragment HexDigit: [0-9A-Fa-f];

// The letter classes overlap; only their union (all of UnicodeClassLO) matters.
fragment UnicodeClassLU: [A-Z\u00C0-\u00D6\u00D8-\u00DE];
fragment UnicodeClassLL: [a-z\u00B5\u00DF-\u00F6\u00F8-\u00FF];
fragment UnicodeClassLT: [\u01C5-\u01CB\u01F2-\u1F8F\u1F98-\u1F9F\u1FA8-\u1FAF\u1FBC-\u1FCC\u1FFC];
fragment UnicodeClassLM: [\u02B0-\u02C1\u02C6-\u02D1];
fragment UnicodeClassLO
    : [A-Za-z\u00AA-\u00F6\u00F8-\u1FB4\u1FB6-\u1FCC\u1FD0-\u1FD3\u1FD6-\u1FDB\u1FE0-\u1FEC\u1FF2-\u1FF4\u1FF6-\u1FFC\u2071-\u207F\u2090-\u209C\u2102-\u2107\u210A-\u2113\u2115-\u211D\u2124-\u212D\u212F-\u2139\u213C-\u213F\u2145-\u2184\u2C00-\u2C2E\u2C30-\u2C5E\u2C60-\uA6E5\uA717-\uA71F\uA722-\uA788\uA78B-\uA78E\uA790-\uA7AD\uA7B0\uA7B1\uA7F7-\uAB5A\uAB5C-\uAB5F\uAB64\uAB65\uABC0-\uABE2\uAC00-\uD7A3\uD7B0-\uD7C6\uD7CB-\uD7FB\uF900-\uFA6D\uFA70-\uFAD9\uFB00-\uFB06\uFB13-\uFB17\uFB1D-\uFB28\uFB2A-\uFB36\uFB38-\uFB3C\uFB3E-\uFBB1\uFBD3-\uFD3D\uFD50-\uFD8F\uFD92-\uFDC7\uFDF0-\uFDFB\uFE70-\uFE74\uFE76-\uFEFC\uFF21-\uFF3A\uFF41-\uFF5A\uFF66-\uFFBE\uFFC2-\uFFC7\uFFCA-\uFFCF\uFFD2-\uFFD7\uFFDA-\uFFDC]
    ;
fragment UnicodeClassNL: [\u16EE-\u16F0\u2160-\u216F];
fragment UnicodeClassND
    : [0-9\u0660-\u0669\u06F0-\u06F9\u07C0-\u07C9\u0966-\u096F\u09E6-\u09EF\u0A66-\u0A6F\u0AE6-\u0AEF\u0B66-\u0B6F\u0BE6-\u0BEF\u0C66-\u0C6F\u0CE6-\u0CEF\u0D66-\u0D6F\u0DE6-\u0DEF\u0E50-\u0E59\u0ED0-\u0ED9\u0F20-\u0F29\u1040-\u1049\u1090-\u1099\u17E0-\u17E9\u1810-\u1819\u1946-\u194F\u19D0-\u19D9\u1A80-\u1A89\u1A90-\u1A99\u1B50-\u1B59\u1BB0-\u1BB9\u1C40-\u1C49\u1C50-\u1C59\uA620-\uA629\uA8D0-\uA8D9\uA900-\uA909\uA9D0-\uA9D9\uA9F0-\uA9F9\uAA50-\uAA59\uABF0-\uABF9\uFF10-\uFF19]
    ;
fragment UnicodeClassPC: [_\u203F\u2040\u2054\uFE33\uFE34\uFE4D-\uFE4F\uFF3F];
fragment UnicodeClassMN: '\u0300'..'\u0310';
fragment UnicodeClassMC: [\u0903\u093E-\u0940\u0949-\u094C];
fragment UnicodeClassCF: [\u00AD\u0600-\u0603\u06DD];
