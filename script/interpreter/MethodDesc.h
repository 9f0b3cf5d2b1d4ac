#pragma once
// A method group: the overloads of one name on one type, the value a member access yields when
// the name denotes methods, with the choice of an overload for given argument types.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/TypeInfo.h"

namespace VeskScript {

class MethodDesc {
public:
    MethodDesc(const engine::TypeInfo* parentType, std::string name, std::vector<const engine::MethodInfo*> overloads);

    const std::vector<const engine::MethodInfo*>& overloads() const { return _overloads; }
    const engine::TypeInfo* ParentType() const { return _parentType; }
    const std::string& Name() const { return _name; }

    // The best overload for the argument types (null for a none argument); generic definitions
    // only with as many explicit type arguments as they have parameters; a wanted return type
    // adds its conversion score. Null when nothing fits.
    const engine::MethodInfo* resolveMethod(std::span<const engine::TypeInfo* const> argumentTypes,
                                            std::span<const engine::TypeInfo* const> genericArguments,
                                            const engine::TypeInfo* wantedReturnType) const;
    // "Full.Type.Name.Method (3 overloads)".
    std::string ToString() const;

private:
    std::vector<const engine::MethodInfo*> _overloads;
    const engine::TypeInfo* _parentType;
    std::string _name;
    // Generic methods made for given type arguments, kept for the life of the group.
    mutable std::map<std::pair<const engine::MethodInfo*, std::vector<const engine::TypeInfo*>>,
                     std::shared_ptr<const engine::MethodInfo>>
        _instances;
};

}  // namespace VeskScript
