#pragma once
// What the rest of the program uses of the command-station layer: the one
// active connection and the operations that dispatch on it.

#include <cstdint>
#include <string>

struct CSInterfaceRecord {
  int system = 0;          // 0 none, 1 WEXABIN (DIDAZ), 2 WEXACAN (VK40), 3 Roco Z21, 4 Maerklin CS2/3
  std::string name;
  int online = 0;
  int functions = 12;
  int link_open = 0;
  uint64_t firmware = 0;
  int can_read_on_main = 1;
  // Per track (0 main, 1 programming): output state, volts, amps, emergency stop.
  int output_on[2] = {0, 0};
  double volts[2] = {0, 0};
  double amps[2] = {0, 0};
  int estop[2] = {0, 0};
  int prog_track_active = 0;
  int64_t start_tick = 0;
};

extern CSInterfaceRecord CS_Interface;
extern int CS_PoM;          // 0 programming track, 1 programming on the main
extern int CS_PumpEvents;   // waits take window events (abort by Cancel/Esc) while 1
extern int CommLog_On;
extern int CommLog_Level;

void System_ResetRecord(CSInterfaceRecord& rec);
void System_SetTitle(int window, const std::string& p1, const std::string& p2,
                     const std::string& p3, const std::string& p4);
int System_Poll(int wait, int allowAbort);
void System_Close();
void System_SelectInterface(int button);
void System_UpdateButtons();
void System_EnableButtons(int systemType, int online);
void System_DisableForViewer();
void System_SetLoco();
void System_EStop(int track);
void System_TrackPwr(int track);
void System_ProgTrackOff();

// CV transfers. address: the cab's loco address (used on the main).
// bank: 0 first bank, 1 second bank (CV257..512 through CV31/CV32).
int System_ReadCV(int& address, int cv, int& value);
int System_WriteCV(int& address, int cv, int value);
int System_ReadCVPaged(int& address, int cv, int& value, int bank, int store);
int System_WriteCVPaged(int& address, int cv, int value, int bank);
int System_CVAccessBlocked();
void WPR_AfterLoad();
void CV_LiveWrite(int force, int cv, int value, int bank);
void System_WriteAddressCVs();
void CV_GroupReadWrite(int button);
void CV_RangeDialog(int write);
void CVList_ReadFocusedCV();
void CVList_FocusedCVNumber();
