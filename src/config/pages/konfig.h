#pragma once
// The general configuration page (page 0): addresses, configuration bits, the
// maker's option CVs, SUSI and pin functions, vehicle information.

#include <string>

inline constexpr int kKonfigPanel = 11811;

// Builders of the key-code rows; each returns the top of the next row.
int Konfig_Create_Row155(int x, int y);
int Konfig_Create_Row156(int x, int y);
int Konfig_Create_Row157(int x, int y);
// A key combo (110 x 20) with its caption text 115 pixels to the right:
// "--", F0 .. F28 and, with withMan 1, "MAN".
void Konfig_KeyCombo(int gadget, int x, int y, const std::string& tooltip, int withMan);

// Registers the page's show, change and collect cases with the binding engine.
void Konfig_RegisterCases();

// Address converter.
void Konfig_Set_Address(long address);

// Converters of single CVs.
void Konfig_Get_CV12();
void Konfig_Show_CV12();
void Konfig_Get_CV124(int mode, int changedGadget);
void Konfig_Show_CV124();
void Konfig_Get_CV155();
void Konfig_Get_CV156();
void Konfig_Show_CV156();
void Konfig_Get_CV157();
void Konfig_Show_CV157();
void Konfig_Get_PinOptions(int cv);
// Family variants of the page (visibility table, tab 2 title, family-2 address gadgets).
void Konfig_Set_Family();
void Konfig_Show_Family2();

// Key code of a key-combo entry and back (0 none, 1..28 F1..F28, 29 F0, 30 "MAN").
int Konfig_KeyCodeOfEntry(int entry);
int Konfig_EntryOfKeyCode(int code);
