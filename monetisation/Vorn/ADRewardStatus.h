#pragma once
namespace Vorn {

// Reward stage the SDK reports with a result; the game reads only the result.
enum class ADRewardStatus : int { NoReward = 0, Plaque = 1, Stage1 = 2, Stage2 = 3, Stage3 = 4 };

}  // namespace Vorn
