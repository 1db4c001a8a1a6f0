#pragma once
// The CV list (page 6): every CV as a plain number field, coloured by its last
// transfer, its label red while it differs from the reference copy. Typed values
// stay in the fields until the page is left or the set is saved, exported or
// range-written (CVList_Get_Values); W writes one field, B opens the bit editor.
// The station core reaches the refresh calls through Station_Hooks, the binding
// engine through Binding_Hooks.

#include <string>

// Gadget numbers: the station core reads the field numbers too.
inline constexpr int kCVListPanel = 11817;
inline constexpr int kCVListMenu = 11086;
inline constexpr int kCVListMenuRead = 11087;
inline constexpr int kCVListMenuWrite = 11088;
inline constexpr int kCVListMenuBits = 11089;
inline constexpr int kCVListLabel = 13000;        // + CV
inline constexpr int kCVListField = 14025;        // + CV
inline constexpr int kCVListBank2Label = 15050;   // + (CV - 257)
inline constexpr int kCVListBank2Field = 15307;   // + (CV - 257)
inline constexpr int kCVListBank2Box = 11470;     // container of tab 2
inline constexpr int kCVListHint[3] = {11854, 11855, 11856};
inline constexpr int kCVListContextEvent = 11141;

// Field backgrounds by transfer state 0..3, and the label colour of a changed CV.
inline constexpr int kCVListStateColour[4] = {0xFFFFFF, 0xB2FFB5, 0xFFB2B2, 0x42D9F4};
inline constexpr int kCVListChangedColour = 0xFF0000;

// The CV and bank (0 first, 1 second) of the field last touched, and the loco
// address the set gave when the page was entered or last left.
extern int CVList_CurrentCV;
extern int CVList_CurrentBank;
extern long CVList_EntryAddress;

// Where a field of the page sits: label at (x, y) of its tab, field at (x + 30, y - 1).
struct CVListPlace {
  int tab = 0, x = 0, y = 0;
};
CVListPlace CVList_Place(int cv);            // first bank, CV1..1024
CVListPlace CVList_Bank2Place(int index);    // second bank, index = CV - 257

// The text CV n's field shows: the decimal text of a held value's number; a CV
// without a value shows an empty field. The CV set is not touched.
std::string CV_NormalizeText(int n);

// The field of bank/CV (-1 when the page has none for it).
int CVList_FieldOf(int bank, int cv);
// The text of a field taken as a byte (an empty one 0); -1 for a text that is no
// byte, which is never cut to one.
int CVList_FieldValue(int field);
// A CV's field whose text is no byte: the field shows what the CV holds again, and a
// message names the CV and the range. W, B and the collection refuse by this one rule.
void CVList_RefuseTyped(int bank, int cv);
// Forgets the colours given so far (the page is being built anew).
void CVList_ForgetColours();
// The tab-2 family variant: titled and shown for sound decoders only.
void CVList_Set_Family();
// A right click on a field: it becomes the focused one, before menu 11086 opens.
void CVList_OnContext(int gadget);
