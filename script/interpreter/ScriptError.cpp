/*
 * Walks the chain of causes that nested ScriptErrors carry, either down to its end for the root
 * message or step by step for a full listing. An exception of another kind has no cause to follow,
 * so it ends the chain.
 */
#include "script/interpreter/ScriptError.h"

namespace VeskScript {

namespace {
// The message of an exception and the cause it carries, if any.
std::string MessageOf(const std::exception_ptr& e, std::exception_ptr& cause) {
    cause = nullptr;
    try {
        std::rethrow_exception(e);
    } catch (const ScriptError& s) {
        cause = s.Cause();
        return s.Message();
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "unknown failure";
    }
}
}  // namespace

std::string ScriptError::RootMessage() const {
    std::string message = _message;
    std::exception_ptr next = _cause;
    // The bound ends the walk even on a chain that never runs out.
    for (int guard = 0; next && guard < 10000; ++guard) {
        std::exception_ptr cause;
        message = MessageOf(next, cause);
        next = cause;
    }
    return message;
}

std::string ScriptError::FullMessage(int depth) const {
    std::string text = _message;
    std::exception_ptr next = _cause;
    for (int i = 0; next && i < depth; ++i) {
        std::exception_ptr cause;
        text += "\n  caused by: " + MessageOf(next, cause);
        next = cause;
    }
    // A cause is left over only when `depth` cut the list short; the dots show that.
    if (next) text += "\n  ...";
    return text;
}

}  // namespace VeskScript
