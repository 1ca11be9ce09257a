#pragma once
// The numbers that the page's scripts and the program pass each other through the korvel_*
// functions, defined here alone: the build writes them out as contract.js for the page
// (korvel-page-contract), so that both sides read the same table.
#include <span>
#include <string_view>

#include "app/workbench_layout.h"
#include "host/geometry.h"
#include "host/screen_reading.h"

namespace host::contract {

// The bits of korvel_key's `modifiers`.
inline constexpr int kShiftBit = 1, kCtrlBit = 2, kAltBit = 4;

// korvel_play_control's controls of the recording playing. Stop ends the run, which the play
// clock's controls cannot.
enum class PlayControl { PauseOrGoOn = 0, Faster = 1, Slower = 2, Stop = 3 };

// korvel_check_opened's answers: the recording being opened is still being checked, has
// been opened (and plays next), or was refused (and the page was told why).
enum class OpenState { Checking = 0, Opened = 1, Refused = 2 };
// The largest recording the page opens: its text is held in the page's memory, which a
// browser gives a page 2 GiB of at most, and phones far less.
inline constexpr int kMaxRecordingBytes = 256 << 20;

// korvel_pick's colour list entries, numbered as the workbench numbers them.
inline constexpr int kFirstColourEntry = 1, kLastColourEntry = app::kColourEntries;

// One constant as the page's scripts name it.
struct Constant {
  std::string_view name;
  int value;
};
// A frozen object of constants in contract.mjs: `export const NAME = {...}`.
struct ConstantGroup {
  std::string_view name;
  std::span<const Constant> constants;
};

inline constexpr Constant kScreenConstants[] = {
    {"none", int(Screen::None)},           {"title", int(Screen::Title)},       {"startUp", int(Screen::StartUp)},
    {"workbench", int(Screen::Workbench)}, {"farewell", int(Screen::Farewell)},
};
inline constexpr Constant kModifierConstants[] = {{"shift", kShiftBit}, {"ctrl", kCtrlBit}, {"alt", kAltBit}};
inline constexpr Constant kPlayControlConstants[] = {
    {"pauseOrGoOn", int(PlayControl::PauseOrGoOn)},
    {"faster", int(PlayControl::Faster)},
    {"slower", int(PlayControl::Slower)},
    {"stop", int(PlayControl::Stop)},
};
inline constexpr Constant kOpenStateConstants[] = {
    {"checking", int(OpenState::Checking)}, {"opened", int(OpenState::Opened)}, {"refused", int(OpenState::Refused)}};
inline constexpr Constant kRecordingLimitConstants[] = {{"maxBytes", kMaxRecordingBytes}};
// The picture's shape, which the page gives the canvas before the program runs, so that
// the page's layout stands from its first paint.
inline constexpr Constant kPictureConstants[] = {{"width", kPictureSize.width}, {"height", kPictureSize.height}};
inline constexpr Constant kColourEntryConstants[] = {{"first", kFirstColourEntry}, {"last", kLastColourEntry}};

inline constexpr ConstantGroup kGroups[] = {
    {"kScreens", kScreenConstants},           {"kModifiers", kModifierConstants},
    {"kPlayControls", kPlayControlConstants}, {"kColourEntries", kColourEntryConstants},
    {"kOpenStates", kOpenStateConstants},     {"kRecordingLimits", kRecordingLimitConstants},
    {"kPicture", kPictureConstants},
};

}  // namespace host::contract
