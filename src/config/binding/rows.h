#pragma once
// Conversions between the shared row types of the pages and the CV set. Every
// function takes the row's CV number: 2000 + n stands for the second row of CV n
// (gadgets 20000 + n*10 + element), whose values belong to CV n. Second-bank rows
// (bank 1) are numbered 50000 + CV*10 + element.

#include <functional>
#include <optional>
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

// The number a value field's text holds: read by Field_Number and held within
// 0..maximum (beyond it: `beyond`, by default the range's nearest end; the rows
// that drop such a number pass 0).
long Page_FieldHeld(int field, long maximum = 255, std::optional<long> beyond = std::nullopt);
// The one way a value field's text reaches the CV set, for an edit and for a
// read-back alike: a CV holds a byte, or less where the row's range ends lower.
// The CV takes Page_FieldHeld (an emptied field stores 0), and the field then
// shows what was stored, without an event, where that differs from what was
// typed. A field left empty over a CV that holds no value stores nothing and
// gives false (the CV stays empty); so does a read-back of a field that still
// shows the CV's text (a value beyond the range stays until it is edited).
bool Page_StoreField(int cv, int field, long maximum = 255, std::optional<long> beyond = std::nullopt);
// The same for a field that shows a part of its CV (some bits, a digit, a value
// beside a mode): the CV becomes compose(number held), and the field shows that
// number. The caller's read-back decides whether the row was touched.
bool Page_StoreFieldPart(int cv, int field, long maximum, const std::function<long(long)>& compose);
// Two fields of one CV that hold a digit each (0..9): the CV becomes
// add + 10 * tens + units. False when neither stored anything.
bool Page_StoreDigits(int cv, int unitsField, int tensField, long add = 0);
// A box or slider beside such a field was changed: that edits the row, so an
// empty field shows 0 (without an event) and the store then takes it.
void Page_EmptyFieldAsZero(int field);
// Page_StoreField for the field of a second-bank CV, whose value is a number
// (never empty).
void Page_StoreBank2Field(int cv, int field, long maximum = 255);

// Gadget groups of single CVs.
void Page_Get_DecimalField(int n);
long Page_BitPatternValue(const std::string& text);
void Page_Get_ModeRow(int n);
void Page_Get_KeyCode(int n);
void Page_Get_StateAndField(int n);
void Page_Get_SampleAndField(int n);
void Page_Get_CVBits(int n);
void Konfig_Get_InputOptions(int n);
void Page_Show_FieldSlider(int n);

// The one rule of every combo that shows a CV (or a part of one): it chooses
// `entry` (-1: none), except that a CV holding no value (empty) chooses no entry,
// also where entry 0 stands for the value 0. A value no entry stands for chooses
// none too, and the CV keeps it.
void Page_ShowCVChoice(int combo, int cv, int entry);
// The entry of `number` in a combo whose entries stand for 0..last; -1 outside.
int Page_EntryOf(long number, int last);
// Page_ShowCVChoice with the entry of CV cv's whole value among 0..last.
void Page_ShowCVEntry(int combo, int cv, int last);

// Sound slots: c the first CV of the sound run, t of the further run.
void Page_Show_SlotRow(int slot, int c, int t, int random);
void Page_Get_SlotRow(int slot, int c, int t, int random);
void Page_Show_KeySlotRow(int slot, int c);

// The target of a sample event as text (sample grid, function overview).
std::string Sound_EventTargetText(long kind, long target);
