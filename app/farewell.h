#pragma once

namespace app {

// The fixed part of the farewell screen: the screen above the message line cleared (the line
// runs on), the thanks in a double frame, the keys and the title.
void DrawFarewellScreen();

// The line show: two endpoints bounce inside a frame at the top of the screen and every frame
// adds a randomly coloured line between them, while the message line runs on. S, F and C are
// served by HandleFarewellKey; Q ends the program.
[[noreturn]] void RunLineShow();

// The show's keys, for the key in keyText: S slower and F faster within 1 to 800 (a beep at
// either limit), C clears the show area with a beep. Any other key changes nothing.
void HandleFarewellKey();

// The last screen of every run: draws the farewell screen and runs the show until Q.
[[noreturn]] void ShowFarewellScreen();

}  // namespace app
