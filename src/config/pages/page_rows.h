#pragma once
// Row builders and small conversions shared by the configuration pages.

#include <functional>
#include <initializer_list>
#include <string>

#include "config/binding/binding_cases.h"

// A CV slider row: track bar base, spin base + 1, caption base + 2 (above the
// bar, only when given), end labels base + 3 / base + 4 (only when given).
// base = cv*10 (+5 for variant 1, +50000 for a second-bank CV); cv 2000 + n
// stands for the second row of CV n (base 20000 + n*10). spareText is accepted
// and not shown. Slider and spin share the tooltip: the CV caption, followed by
// " - " + tooltipExtra when given (second bank: its own caption; a second row:
// tooltipExtra alone). Ticks only for ranges up to 100.
void Page_Create_SliderRow(int cv, int variant, int x, int y, int width, int minimum, int maximum,
                           const std::string& caption, const std::string& leftLabel,
                           const std::string& spareText, const std::string& rightLabel,
                           const std::string& tooltipExtra, int ticks, int bank2);

// Sets every existing check box cv*10 + b (b 0..7) to bit b of the CV.
void Page_Show_CVBits(int cv);

// A numeric CV edit field (digits only, centred unless flags say otherwise),
// registered for its CV like every maker's gadget.
int Page_ValueField(int gadget, int x, int y, int width, int height, const std::string& tooltip,
                    int flags = -1);
// A plain text that belongs to no CV register.
int Page_Text(int gadget, int x, int y, int width, int height, const std::string& text, int flags = 0);
// A read-only, borderless numeric display.
int Page_Display(int gadget, int x, int y, int width, int height, const std::string& tooltip);
// An empty, invisible gadget that ends a group of options, so that the next
// options form a group of their own.
void Page_EndOptionGroup();

// Shows a number in a field with the caret at its end.
void Page_ShowNumber(int gadget, long value);
// Where a track bar would stand after being set to value.
long Page_SliderProjection(int gadget, long value);
// Checked state of a check box or option; 0 when the gadget does not exist.
int Page_Ticked(int gadget);
// The checked option among first..last (-1 when none).
int Page_ChosenOption(int first, int last);
// Chooses option first + index of a group (the others clear).
void Page_ChooseOption(int first, int last, int index);

// A show case that also notes what the CV's gadgets show afterwards.
void Page_AddShowCase(int cv, ShowCase show);
// Adds a show case after the one CV cv has already (a CV shown on several
// pages: each page shows its own gadgets, none replaces another's).
void Page_ComposeShowCase(int cv, ShowCase show);

// 1 while the pages are collected and neither the CV (nor cv2) nor any of its
// gadgets changed since its last show: the read-back then keeps the CV set's
// value as it is, so a value a row cannot show (beyond a slider's end, bits
// without a gadget, codes no entry stands for) is never cut by a save or a
// group transfer. Any edit, also typing not yet confirmed, reads back.
int Page_KeepOnCollect(int cv, int cv2 = 0);
// A file writes an empty CV as "0", and the set holds that "0" from then on.
// The rows that showed the empty CV count the "0" as shown: it is no edit, so
// the next collect keeps it instead of reading back a row that cannot show 0
// (a slider starting at 1), and a second save writes the same.
void Page_FillEmptyAsWritten(int cv);
// Runs a read-back that stores the given CVs, then puts back the value and what
// the gadgets showed of every one of them whose gadgets were still unchanged
// (see above), so the CV counts as unchanged at the next collect too. CVs that one
// group of gadgets shows together (address pairs) pass together = 1: the
// read-back then runs unless all of them are unchanged.
void Page_CollectCVs(std::initializer_list<int> cvs, const std::function<void()>& get,
                     int together = 0);
// The edit of one gadget of a row whose store reads every gadget of the row: only
// the edited CV (the gadget's) takes what the row shows; every other CV of the row
// keeps its value and its gadgets show it as before. So an edit changes in the set
// exactly the CV the engine sends to the decoder.
void Page_StoreEdited(int edited, std::initializer_list<int> cvs, const std::function<void()>& get);

// The arrows of a spin field (event types up and down) step its number by one
// within the spin's range; other event types change nothing.
void Page_SpinStep(int gadget, int type);
