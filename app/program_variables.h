#pragma once
// The program's variables. They live for the whole run and all screens share them; every
// one is zero or empty at start and after ResetProgramState (which value-initialises this
// record, so a new variable cannot miss its reset), except messagePos, which starts at 1.
#include <cstdint>

#include "screen/text.h"

namespace app {

using screen::Text;

struct ProgramVariables {
  // Title screen.
  float tunnelShade = 0;  // colour of the current tunnel rectangle, before rounding
  float tunnelInset = 0;  // inset of the current tunnel rectangle, 1 to 100
  float pulseLevel = 0;   // brightness of the pulsing lines, 0 to 15
  float pulseStep = 0;    // +1 or -1 per pass

  // Mouse detection.
  int16_t mouseButtons = 0;  // 0 when no mouse is available

  // Workbench and its interaction loop.
  float entryNumber = 0;   // the colour list entry being drawn, 1 to 13
  float colourNumber = 0;  // the colour of the entry, as read from the colour table
  Text colourName;         // the name of the entry, as read from the colour table
  Text entryLabel;         // "(0)" to "(9)", or empty
  float frameInset = 0;    // inset of the current box of the message frame
  float bandStep = 0;      // left clicks in this cycle; 1 to 4 name the band being picked
  int16_t cursorX = 0, cursorY = 0;
  int16_t pickedColour = 0;  // the colour two pixels left of and above the cursor
  int16_t leftPresses = 0, rightPresses = 0;
  Text keyText;  // the key last read

  // Band decoding.
  Text valueText;      // the resistor value as it is built
  Text toleranceText;  // the tolerance as printed
  float parsedValue = 0;

  // Message line.
  Text messageText;       // the text that scrolls through the window
  float messagePos = 0;   // position of the window's first character in messageText
  float messageTick = 0;  // calls since the window last moved
  Text messageWindow;     // the characters shown by the last move
  float delayCount = 0;   // iterations of the speed delay

  // Farewell screen and line show.
  float lineAX = 0, lineAY = 0, lineBX = 0, lineBY = 0;  // the two endpoints
  float stepAX = 0, stepAY = 0, stepBX = 0, stepBY = 0;  // +1 or -1 per frame
  float lineColour = 0;                                  // the frame's colour, before rounding
};

inline ProgramVariables vars;  // the program's variables, one run at a time

// The variables as they are when the program starts.
void StartProgramVariables();

}  // namespace app
