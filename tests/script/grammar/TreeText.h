#pragma once
// Parse trees as compact text for the grammar's tests: "(name child child ...)", where name is
// the rule's name, or the label of a labelled alternative; a context with a single child is
// written as that child; tokens stand as their text and error nodes as {text}.
#include "script/grammar/ScriptSource.h"

#include <set>
#include <string>

namespace VeskScript::Testing {

// The context's class name without namespaces and "Context" (a label, or the rule's name with
// its first letter raised).
std::string ClassName(const antlr4::ParserRuleContext& context);

std::string TreeText(antlr4::tree::ParseTree* tree, const std::vector<std::string>& ruleNames);

// Rule indices and labels of every context in the tree.
void CollectRules(antlr4::tree::ParseTree* tree, std::set<size_t>& rules, std::set<std::string>& labels);

// Every token, on every channel, but the end of input: "NAME'text'" plus "/channel" off the
// default channel.
std::string TokenText(const ScriptSource& source);

// A case's source on one line (line breaks and tabs escaped), to name the case in test lists.
std::string OneLine(const char* text);

}  // namespace VeskScript::Testing
