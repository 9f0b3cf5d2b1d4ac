#pragma once
// Decoration that moves on its own once its parcel is unlocked.
class IStuffMover {
public:
    virtual ~IStuffMover() = default;
    virtual void Init() = 0;
};
