#pragma once
// A plant's growth animation, started when the plant appears on a crop cell.
class IGrower {
public:
    virtual ~IGrower() = default;
    virtual void Grow(bool instant) = 0;
};
