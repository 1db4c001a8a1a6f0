#pragma once
// The CV a page gadget stands for, read from its number alone.
//
//   0 .. 10999       CV*10 + element                        first bank
//   20000 .. 30240   20000 + CV*10 + element (second row)   first bank, pseudo-CV 2000 + CV
//   40000 .. 49999   40000 + CV*100 + bit*10 + option       first bank
//   50000 .. 55130   50000 + CV*10 + element                second bank
// Only CV1..1024 of the first bank and CV257..512 of the second bind; every
// other number (the fixed gadgets 11000..19999 among them) stands for no CV.

struct GadgetCV {
  int cv = 0;        // the real CV (a second row's pseudo-CV mapped back)
  int bank = 0;      // 0 first bank, 1 second bank
  int element = 0;   // the digit after the CV; for bit options bit*10 + option
  int rowCV = 0;     // the number the row converters take: cv, or 2000 + cv for a second row
};

// 1 and the CV of gadget g, or 0 when g stands for no CV.
int Gadget_DecodeCV(int g, GadgetCV* out);

// A row converter's CV number (2000 + n for the second row of CV n) to the CV.
inline int CV_FromRowCV(int rowCV) { return rowCV > 2000 ? rowCV - 2000 : rowCV; }
