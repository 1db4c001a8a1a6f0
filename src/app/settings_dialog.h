#pragma once
// The settings dialog: every preference, the interfaces' addresses and the mail
// account. Returns 1 when a changed language or interface switch needs a restart.

int Settings_Dialog();

// The window's numbers (tests drive it through them).
inline constexpr int kSettingsWindow = 3;
enum SettingsGadget {
  kSetOk = 11765, kSetCancel = 11766, kSetHelp = 11768, kSetFolderButton = 11767,
  kSetLanguage = 11980, kSetFolder = 11985, kSetMouseWheel = 11987, kSetSmallFont = 11988, kSetRestore = 11990,
  kSetLastPage = 11994, kSetFixedPage = 11995, kSetPageCombo = 11996, kSetFamily = 11998,
  kSetWheelSpeed = 11991, kSetSpeedSteps = 11992, kSetCatalogue = 11989, kSetDetect = 11997, kSetConsole = 11986,
  kSetComUse = 11981, kSetComPort = 11983,
  kSetVk40Use = 12000, kSetNidAuto = 12012, kSetNid = 12013, kSetAdapter = 12009, kSetVk40Ip = 12002,
  kSetVk40Test = 12011, kSetPortSend = 12005, kSetPortRecv = 12008, kSetVk40Default = 12010,
  kSetZ21Use = 12015, kSetZ21Ip = 12017, kSetZ21Test = 12018, kSetZ21Track = 12020, kSetZ21Seconds = 12021,
  kSetZ21Default = 12019, kSetZ21Verify = 12023,
  kSetMcsFrame = 11188, kSetMcsUse = 12024, kSetMcsIp = 12026,
  kSetMailFrame = 12030, kSetMailServer = 12032, kSetMailPort = 12034, kSetMailUser = 12036, kSetMailPassword = 12038,
};
