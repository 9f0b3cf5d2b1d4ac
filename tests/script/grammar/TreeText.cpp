/*
 * Turns parse trees and token streams into short strings and sets that tests can compare. TreeText
 * walks a tree from the top down and names each context through Label, which compares the class
 * name from ClassName with the one its rule would give. CollectRules makes a similar walk but
 * gathers rule indices and class names instead of text. Names come from the run-time type of a
 * context, so they depend on the C++ ABI's demangler.
 */
#include "TreeText.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace VeskScript::Testing {

namespace {

std::string RuleClassName(const std::string& rule) {
    std::string name = rule;
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// The label of a labelled context, or empty for a rule's own context.
std::string Label(const antlr4::ParserRuleContext& context, const std::vector<std::string>& ruleNames) {
    // The generated class of an unlabelled alternative is named after its rule, so assignment and
    // Assignment match and give empty. ExpressionStatement under simple_embedded_statement does
    // not match and is returned as the label.
    std::string name = ClassName(context);
    return name == RuleClassName(ruleNames.at(context.getRuleIndex())) ? std::string() : name;
}

}  // namespace

std::string ClassName(const antlr4::ParserRuleContext& context) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer has to release it with free,
    // not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(context).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 ? demangled.get() : typeid(context).name();
    if (size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    if (name.size() > 7 && name.compare(name.size() - 7, 7, "Context") == 0) name.resize(name.size() - 7);
    return name;
}

std::string TreeText(antlr4::tree::ParseTree* tree, const std::vector<std::string>& ruleNames) {
    // This test must come first: an error node is also a terminal node and would otherwise be
    // written as plain text, without the braces.
    if (auto* error = dynamic_cast<antlr4::tree::ErrorNode*>(tree)) {
        return "{" + error->getText() + "}";
    }
    auto* context = dynamic_cast<antlr4::ParserRuleContext*>(tree);
    if (context == nullptr) return tree->getText();
    if (context->children.size() == 1) return TreeText(context->children[0], ruleNames);
    std::string label = Label(*context, ruleNames);
    std::string text = "(" + (label.empty() ? ruleNames.at(context->getRuleIndex()) : label);
    for (auto* child : context->children) {
        text += " " + TreeText(child, ruleNames);
    }
    return text + ")";
}

void CollectRules(antlr4::tree::ParseTree* tree, std::set<size_t>& rules, std::set<std::string>& labels) {
    auto* context = dynamic_cast<antlr4::ParserRuleContext*>(tree);
    if (context == nullptr) return;
    rules.insert(context->getRuleIndex());
    std::string name = ClassName(*context);
    // Contexts without a label are added too, under their rule's name with its first letter
    // raised.
    labels.insert(name);
    for (auto* child : context->children) {
        CollectRules(child, rules, labels);
    }
}

std::string TokenText(const ScriptSource& source) {
    std::string text;
    const auto& vocabulary = source.Lexer()->getVocabulary();
    for (antlr4::Token* token : source.Tokens()->getTokens()) {
        if (token->getType() == antlr4::Token::EOF) continue;
        if (!text.empty()) text += ' ';
        std::string name = vocabulary.getSymbolicName(token->getType());
        if (name == "NULL_") name = "NULL";  // renamed in the grammar for the C macro
        text += name + "'" + token->getText() + "'";
        if (token->getChannel() != 0) text += "/" + std::to_string(token->getChannel());
    }
    return text;
}

std::string OneLine(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') out += "\\n";
        else if (*p == '\t') out += "\\t";
        else if (*p == '\r') out += "\\r";
        else out += *p;
    }
    return out;
}

}  // namespace VeskScript::Testing
