#pragma once
// A camera component the creative camera can put back to its normal state.
class ICameraTweakable {
public:
    virtual ~ICameraTweakable() = default;
    virtual void ResetCamera() = 0;
};
