#pragma once
// The servo page: eight servos (four per tab; servos 5..8 live in the decoder's
// second CV bank and exist for sound decoders only), the function each servo
// follows, the option bits of CV161, the choice in CV185, the four mode rows
// CV186..189 and, for sound decoders, the CV178 row. Built once at start-up;
// shown, changed and read back through the binding engine's cases.

#include <string>

inline constexpr int kServoPanel = 11815;
inline constexpr int kServoTab2Container = 11471;
inline constexpr int kServoCV178Frame = 11197;

// Function codes of CV181..184 and CV281..284: the combo has 56 entries.
inline constexpr int kServoFunctionEntries = 56;
// The CV value an entry of the function combo stands for (0 for any other entry).
int Servo_FunctionValue(int entry);
// The entry that shows a function value (entry 0 for values without an entry).
int Servo_FunctionEntry(long value);
// The text of an entry of the function combo.
std::string Servo_FunctionText(int entry);

// Builders. Servos 5..8 (n > 4) take their gadgets and captions from the second bank.
void Servo_Create_Servo(int n, int frame, int x, int y, int e, int f);
void Servo_Create_ModeRow(int n, int frame, int x, int y, int e);
void Servo_Create_FunctionCombo(int x, int y, int h, long value, const std::string& tooltip);

// Function CV cv (bank2 1: second bank) into its value field and combo, and back
// from the combo.
void Servo_Show_Function(int cv, int bank2);
void Servo_Get_Function(int cv, int bank2);
// A mode CV (CV186..189) into its frame.
void Servo_Show_ModeRow(int cv);
void Servo_Set_Family();

// Registers the page's show, change and collect cases (called by Servo_Create).
void Servo_RegisterCases();
