#pragma once
// The failure of a script: a message and, where one failure wraps another, its cause.
#include <exception>
#include <memory>
#include <string>

namespace VeskScript {

class ScriptError : public std::exception {
public:
    explicit ScriptError(std::string message) : _message(std::move(message)) {}
    ScriptError(std::string message, std::exception_ptr cause) : _message(std::move(message)), _cause(std::move(cause)) {}

    const char* what() const noexcept override { return _message.c_str(); }
    const std::string& Message() const { return _message; }
    const std::exception_ptr& Cause() const { return _cause; }
    // The message of the innermost cause (the failure that started it all).
    std::string RootMessage() const;
    // The message and its causes, one per line, at most `depth` of them.
    std::string FullMessage(int depth = 8) const;

private:
    std::string _message;
    std::exception_ptr _cause;
};

}  // namespace VeskScript
