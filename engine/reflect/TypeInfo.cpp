#include "engine/reflect/TypeInfo.h"

#include <map>

#include "engine/log/Log.h"

namespace engine {

void LoadContext::Problem(std::string_view what) {
    ++problems;
    Log::Warningf("{}: {}: {}", file.empty() ? std::string("(data)") : file, path.empty() ? std::string("/") : path,
                  what);
}

void LoadContext::RunDeferred() {
    auto list = std::move(deferred);
    deferred.clear();
    for (auto& fn : list) fn();
}

TypeInfo::TypeInfo(std::string fullName, std::type_index id) : _fullName(std::move(fullName)), _id(id) {
    auto dot = _fullName.rfind('.');
    _name = dot == std::string::npos ? _fullName : _fullName.substr(dot + 1);
}

bool TypeInfo::IsSubclassOf(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->_base)
        if (t == other) return true;
    return false;
}

void* TypeInfo::CastTo(const TypeInfo* target, void* p) const {
    const TypeInfo* t = this;
    while (t && p) {
        if (t == target) return p;
        if (!t->_upcast) return nullptr;
        p = t->_upcast(p);
        t = t->_base;
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->_base)
        for (const auto& f : t->_fields)
            if (f.name == name) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    for (const TypeInfo* t = this; t; t = t->_base)
        for (const auto& f : t->_fields) out.push_back(&f);
    return out;
}

TypeInfo& TypeInfo::AddField(FieldInfo f) {
    for (auto& existing : _fields)
        if (existing.name == f.name) {
            existing = std::move(f);
            return *this;
        }
    _fields.push_back(std::move(f));
    return *this;
}

namespace {
struct Registry {
    std::map<std::type_index, std::unique_ptr<TypeInfo>> byId;
    std::map<std::string, TypeInfo*, std::less<>> byFullName;
    std::multimap<std::string, TypeInfo*, std::less<>> byShortName;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

TypeInfo& TypeRegistry::Register(std::string fullName, std::type_index id) {
    auto& r = R();
    auto it = r.byId.find(id);
    if (it != r.byId.end()) return *it->second;  // registering again is harmless
    auto info = std::make_unique<TypeInfo>(std::move(fullName), id);
    TypeInfo* raw = info.get();
    r.byId.emplace(id, std::move(info));
    r.byFullName.emplace(raw->FullName(), raw);
    r.byShortName.emplace(raw->Name(), raw);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = R();
    if (auto it = r.byFullName.find(name); it != r.byFullName.end()) return it->second;
    auto [lo, hi] = r.byShortName.equal_range(name);
    if (lo != hi && std::next(lo) == hi) return lo->second;
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index id) {
    auto& r = R();
    auto it = r.byId.find(id);
    return it == r.byId.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [id, info] : R().byId) out.push_back(info.get());
    return out;
}

}  // namespace engine
