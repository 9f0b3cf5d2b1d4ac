#pragma once
// Outcome of an ad as the game's callbacks see it.
namespace Vorn {

enum class ADResult : int { NotReady = -1, Success = 0, Failed = 1 };

}  // namespace Vorn
