// Every key and mouse action with what it does, for the help overlay and --help. The web page's
// table names its own keys where the browser keeps the desktop's (F11, F12) for itself.
#pragma once

struct KeyHelp {
    const char* keys;
    const char* effect;
};

inline constexpr KeyHelp keyHelp[] = {
#ifdef __EMSCRIPTEN__
    {"F1/F2 or +/-", "time step + / - 0.1"},
    {"F3 or C", "free camera / follow the red ball"},
    {"F4 or M", "sound on / off"},
#else
    {"F1 / F2", "time step + / - 0.1"},
    {"F3", "free camera / follow the red ball"},
    {"F4", "sound on / off"},
#endif
    {"Left / Right", "turn the scene 10 degrees"},
    {"Up / Down", "free camera forward / back 10"},
    {"Left drag", "throw a ball, or turn the scene"},
    {"Wheel", "free camera forward / back 10"},
    {"H or ?", "show / hide this help"},
    {"P or Space", "pause / resume"},
    {"N", "one step while paused"},
    {"R", "restart the scene"},
    {"B / V", "shoot a ball / velocity arrows"},
#ifdef __EMSCRIPTEN__
    {"F", "full screen / back to the page"},
    {"S", "save a screenshot (PNG download)"},
    {"Escape", "end the scene"},
#else
    {"F11", "full screen / window"},
    {"F12", "save a screenshot (PNG)"},
    {"Escape", "quit"},
#endif
};
