#pragma once
// The save's root record: the generic part followed by the game's own record, made new with it.
#include <memory>

#include "core/GenericSaveBase.h"

template <class T>
class GenericGameSave : public GenericSaveBase {
public:
    std::shared_ptr<T> GameSave = std::make_shared<T>();

    std::shared_ptr<GameSpecificSave> GetSave() const override { return GameSave; }
};

template <class V, class T>
void Describe(V& v, GenericGameSave<T>& s) {
    DescribeGenericSaveBase(v, s);
    v.Field("GameSave", s.GameSave);
}
