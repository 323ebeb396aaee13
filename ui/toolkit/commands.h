#pragma once
// Command numbers of the toolkit. The numbers are part of the program's
// interface: menus, status lines and message boxes of the application use
// them, and only 0..255 can be disabled.

namespace velmo {

inline constexpr int cmValid = 0;
inline constexpr int cmQuit = 1;
inline constexpr int cmError = 2;
inline constexpr int cmMenu = 3;
inline constexpr int cmClose = 4;
inline constexpr int cmZoom = 5;
inline constexpr int cmResize = 6;
inline constexpr int cmNext = 7;
inline constexpr int cmPrev = 8;
inline constexpr int cmHelp = 9;
inline constexpr int cmOK = 10;
inline constexpr int cmCancel = 11;
inline constexpr int cmYes = 12;
inline constexpr int cmNo = 13;
inline constexpr int cmDefault = 14;
// Editor commands.
inline constexpr int cmCut = 20;
inline constexpr int cmCopy = 21;
inline constexpr int cmPaste = 22;
inline constexpr int cmUndo = 23;
inline constexpr int cmClear = 24;
inline constexpr int cmTile = 25;
inline constexpr int cmCascade = 26;
inline constexpr int cmPrevHelp = 28;
inline constexpr int cmFind = 29;
inline constexpr int cmReplace = 30;
inline constexpr int cmSearchAgain = 31;
inline constexpr int cmSave = 32;
inline constexpr int cmSaveAs = 33;
inline constexpr int cmChangeDir = 35;

// Broadcasts and internal messages (not meant for menus).
inline constexpr int cmReceivedFocus = 50;
inline constexpr int cmReleasedFocus = 51;
inline constexpr int cmCommandSetChanged = 52;
inline constexpr int cmScrollBarChanged = 53;
inline constexpr int cmScrollBarClicked = 54;
inline constexpr int cmSelectWindowNum = 55;
inline constexpr int cmListItemSelected = 56;
inline constexpr int cmFindWindow = 59;
inline constexpr int cmRecordHistory = 60;
inline constexpr int cmFileFocused = 61;
inline constexpr int cmFileDoubleClicked = 62;

}  // namespace velmo
