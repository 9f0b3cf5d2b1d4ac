#pragma once
// A multiplier's extra time for a window of remaining minutes.

struct MultiplierExtention {
    float remainingMinutesMin = 0.0f;
    float remainingMinutesMax = 0.0f;
    float extraTime = 0.0f;

    MultiplierExtention(float remainingMinutesMin, float remainingMinutesMax, float extraTime)
        : remainingMinutesMin(remainingMinutesMin), remainingMinutesMax(remainingMinutesMax), extraTime(extraTime) {}
};
