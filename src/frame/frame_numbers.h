#pragma once
// Fixed numbers of the main window's objects and of the frame's own events.

inline constexpr int kMainWindow = 0;
inline constexpr int kMenuExit = 11012;          // File > Exit
inline constexpr int kPageArea = 11712;          // scroll area holding the page panels
inline constexpr int kPagePanelFirst = 11811;    // page n: panel 11811 + n
inline constexpr int kPageButtonFirst = 11819;   // page n: button 11819 + n
inline constexpr int kPageCount = 8;
inline constexpr int kPageCVList = 6;            // the page of the CV list
inline constexpr int kFamilyCombo = 11085;       // the decoder-family box above the page buttons

// Start screen.
inline constexpr int kStartText = 11150;
inline constexpr int kStartProgress = 11151;
inline constexpr int kViewerNote = 11152;
inline constexpr int kStartPicture = 11153;

// Pop-up menu of the CV gadgets and its items.
inline constexpr int kCvGadgetMenu = 11143;
inline constexpr int kCvGadgetMenuRead = 11144;
inline constexpr int kCvGadgetMenuWrite = 11145;
// Pop-up menu of the CV-list fields.
inline constexpr int kCvListMenu = 11086;

// Custom events.
inline constexpr int kEventListContext = 11141;  // right click on a CV-list field
inline constexpr int kEventContext = 11142;      // right click on a registered CV gadget
inline constexpr int kEventKeyDown = 0x10000;    // a key went down (keyboard hook)

// The interface buttons 11761..11764.
inline constexpr int kInterfaceButtonFirst = 11761;
inline constexpr int kInterfaceButtonLast = 11764;
