#pragma once
// The driving page (page 1): speeds, accelerations, the speed table, motor
// frequency and regulation, stopping and braking.

#include <string>

inline constexpr int kFahrPanel = 11812;
inline constexpr int kFahrRegulationContainer = 11468;

// Row makers (value gadgets registered with the current CV register).
void Fahr_Create_LabelSliderSpin(int cv, int x, int y, int labelText, const std::string& tooltip,
                                 int ticks, int minimum, int maximum);
void Fahr_Create_SliderFieldRow(int cv, int x, int y, int labelText, int maximum);
void Fahr_Create_LabelFieldRow(int cv, int x, int y, int labelText, int tooltipText);

// Registers the page's show, change and collect cases with the binding engine.
void Fahr_RegisterCases();
void Fahr_RegisterMotorCases();

// Shows and read-backs.
void Fahr_Show_CV134();
// False when nothing was stored (an empty field over an empty CV).
bool Fahr_Get_CV134();
void Fahr_Show_CV49_50_59(int cv);
void Fahr_Update_SpeedTable();
void Fahr_Show_CV178_179();
void Fahr_Show_CV10();
void Fahr_Get_CV10();
void Fahr_Set_SpeedCurve(int curve);
void Fahr_Enable_OnlineGadgets(int show);
// Family variants of the page (visibility table, CV9 texts, regulation rebuild).
void Fahr_Set_Family();

// Converted displays: nearest whole number (an exact half to the even one) and
// fixed two decimals.
long Fahr_Nearest(double x);
std::string Fahr_TwoDecimals(double x);

// Motor frequency CV9 and motor regulation (CV56, CV145..150).
void Fahr_Create_CV9(int x, int y);
void Fahr_Show_CV9();
void Fahr_Get_CV9(int fromSliders);
void Fahr_Set_CV9Texts();
void Fahr_Create_Regulation(int x, int y, int width, int height1, int height2, int gap);
void Fahr_Rebuild_Regulation();
void Fahr_Create_CV56_Family0(int x, int y);
void Fahr_Create_CV56_Family1(int x, int y);
void Fahr_Show_Regulation();
void Fahr_Show_CV56_Family0();
void Fahr_Show_CV56_Family1();
void Fahr_Show_SliderSpin(int cv);
void Fahr_Hide_Row(int cv, int hide);
void Fahr_Get_Regulation(int fromSliders);
void Fahr_Get_CV56_Family0(int fromSliders);
void Fahr_Get_CV56_Family1(int fromSliders);
void Fahr_Get_SpinValue(int cv);
