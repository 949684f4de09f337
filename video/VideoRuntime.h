#pragma once

// The video player's one-time set-up, after the application object is made
// and before the first window.
class VideoRuntime {
public:
    // mpv parses numbers with the C library and needs the C numeric locale,
    // which the application object has just set to the user's. The scene
    // graph is made to use OpenGL, which mpv draws with (Qt 6 picks Direct3D
    // on Windows), unless it was chosen from the environment or no OpenGL
    // context can be made; then it draws in software, and so does the player.
    static void initialise();
};
