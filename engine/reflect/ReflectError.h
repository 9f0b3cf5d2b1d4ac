#pragma once
// The failure of a registry operation: a conversion out of range or of a wrong format, a
// member used on the wrong kind of object, a host call that threw.
#include <stdexcept>
#include <string>

namespace engine {

class ReflectError : public std::runtime_error {
public:
    enum class Kind { InvalidCast, Overflow, Format, DivideByZero, Argument, InvalidOperation, Host };
    ReflectError(Kind kind, const std::string& what) : std::runtime_error(what), _kind(kind) {}
    Kind ErrorKind() const { return _kind; }

private:
    Kind _kind;
};

}  // namespace engine
