#pragma once
// Conversions between the shared row types of the pages and the CV set. Every
// function takes the row's CV number: 2000 + n stands for the second row of CV n
// (gadgets 20000 + n*10 + element), whose values belong to CV n. Second-bank rows
// (bank 1) are numbered 50000 + CV*10 + element.

#include <string>

// 1 while Page_GetCVs collects: a row whose gadgets still show what the CV set
// holds leaves the CV as it is, so collecting never cuts a value that a row
// cannot show; only a user edit normalises it.
extern int Page_Collecting;

// Slider rows (track bar b, spin b+1, caption b+2, end texts b+3/b+4; second row +5).
void Page_Show_SliderRow(int cv, int twoDigit, int bank);
void Page_Get_SliderRow(int cv, int twoDigit, int bank);
void Page_Get_SpinRow(int cv, int twoDigit, int bank);
void Page_Config_SliderRow(int cv, int variant, int minimum, int maximum,
                           const std::string& caption, const std::string& minText,
                           const std::string& maxText, const std::string& tooltipExtra, int bank);
void Page_Hide_SliderRow(int cv, int variant, int hide, int bank);
void Page_Hide_Row5(int cv, int hide);

// Single value fields (field cv*10). A show never changes the CV set: an empty
// CV text (no value held) is shown as an empty field, a value beyond the
// field's maximum as the maximum.
void Page_Show_FieldMax(int cv, long maximum);
void Page_Get_FieldMax(int cv, long maximum);
void Page_Get_ValueText(int cv);

// Gadget groups of single CVs.
void Page_Get_Field255(int n);
void Page_Get_DecimalField(int n);
long Page_BitPatternValue(const std::string& text);
void Page_Get_ModeRow(int n);
void Page_Get_KeyCode(int n);
void Page_Get_StateAndField(int n);
void Page_Get_SampleAndField(int n);
void Page_Get_CVBits(int n);
void Konfig_Get_InputOptions(int n);
void Page_Show_FieldSlider(int n);

// A combo whose entries stand for 0..last chooses the entry of `value`; any
// other value chooses no entry, and the CV keeps what no entry stands for.
void Page_ShowEntry(int combo, long value, int last);
// The same with CV cv's value; an empty CV (no value held) chooses no entry.
void Page_ShowCVEntry(int combo, int cv, int last);

// Sound slots: c the first CV of the sound run, t of the further run.
void Page_Show_SlotRow(int slot, int c, int t, int random);
void Page_Get_SlotRow(int slot, int c, int t, int random);
void Page_Show_KeySlotRow(int slot, int c);

// The target of a sample event as text (sample grid, function overview).
std::string Sound_EventTargetText(long kind, long target);
