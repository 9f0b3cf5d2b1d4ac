#pragma once
// The game window for pixel tests: offscreen, a fixed size, no vsync.
namespace pf::test {

// False (with the window closed again) when no OpenGL context can be made on this machine.
bool OpenOffscreenWindow(int width, int height);

}  // namespace pf::test
