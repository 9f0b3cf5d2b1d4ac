#pragma once
// The run context of scripts. Every script, hook callback and configuration item of the game
// runs against ScriptContext::GlobalContext(), whose top scope holds what scripts declare at
// their top level, so variables and functions persist from one run to the next. The using
// table (short type name to full name) and the cleanup set are shared by all contexts.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/interpreter/ExecutionContext.h"
#include "script/interpreter/ICallable.h"

namespace VeskScript {

class ScriptContext {
public:
    ScriptContext();
    ~ScriptContext();
    ScriptContext(const ScriptContext&) = delete;
    ScriptContext& operator=(const ScriptContext&) = delete;

    static ScriptContext& GlobalContext();

    ExecutionContext& TopScope() { return *_context; }
    void ResetFlowControl() { _context->ResetFlowControl(); }

    // Indexer accesses remember their target for a struct written back through them; they
    // forget it after each completed run. `lifetime` is the syntax tree the item belongs to.
    static void AddToCLeanupList(ICleanable* item, const std::weak_ptr<void>& lifetime);
    static void CleanupReferences();

    // The key of a full name is the part after its last ".".
    static void AddUsing(const std::string& fullName);
    // The full name stored under a short name, else the name unchanged.
    static std::string ResolveUsing(std::string_view shortName);
    static void ResetUsings();
    static const std::vector<std::string>& DefaultUsings();
    // Bumped whenever the using table changes, so that type lookups may be cached.
    static std::uint64_t UsingsVersion();

    // Registers the interpreter's own types and the scene's script members (idempotent; the
    // first context does it).
    static void RegisterScriptTypes();

private:
    std::unique_ptr<ExecutionContext> _context;
};

}  // namespace VeskScript
