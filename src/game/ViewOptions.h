// How the player looks at the game, switched by the function keys. Only what is drawn and
// printed changes; the rules never read these.
#pragma once

struct ViewOptions {
    // The night starts in mist.
    bool fogActive = true;
    bool showHud = true;
    bool cullingEnabled = false;   // F8: leave out what the camera cannot see, and count it
    bool physicsDebugDraw = false; // F9: every collision shape over the scene
};
