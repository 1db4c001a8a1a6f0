// The general configuration page's share of the binding: how its CVs are shown,
// changed and read back.

#include <string>

#include "base/field_number.h"
#include "base/lang.h"
#include "config/binding/binding.h"
#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/cv_set.h"
#include "config/pages/collect_order.h"
#include "config/pages/fahr.h"
#include "config/pages/konfig.h"
#include "config/pages/page_rows.h"
#include "config/pages/pages.h"
#include "config/pages/pages_hooks.h"
#include "gui/gui.h"
#include "station/core/system.h"

namespace {

using std::to_string;

// Bit 5 of CV29 as last shown from the CV set: what the decoder uses when
// nothing has been written to it yet.
int g_bit5Shown = 0;

// Reads the global decoder type on every call, so the show and collect cases registered once
// follow whatever family is current; the file tells families 0, 1, 2 and 3 apart.
int Family() { return Decoder_Typ; }

// Sets bit b of v when on is nonzero and clears it otherwise; for example, v = 0x26, b = 5, on = 0
// gives 0x06.
void SetBit(long& v, int b, int on) { v = on ? (v | (1L << b)) : (v & ~(1L << b)); }

// Gadgets that do not exist are skipped, so a case can tick boxes that the current family's page
// never built; any nonzero on ticks.
void Tick(int gadget, int on) {
  if (gui::IsGadget(gadget)) gui::SetGadgetState(gadget, on ? 1 : 0);
}

// ------------------------------------------------------------ CV29 and the addresses

// The cab's address items (menu texts, the colour of its address field) compare the cab's
// address with the page's address fields: they follow every new value those fields show.
void AddressShown() {
  // The hook is checked here, so a show without a hook only skips the refresh.
  if (Pages_Hooks.follow_set_address) Pages_Hooks.follow_set_address();
}

// The title is text 204 followed by CV29's stored text, so it follows every store into CV29.
void ShowTitle29() { gui::SetGadgetText(11202, Lang(204) + " CV29 = " + CV_Values[29]); }

// Bits 0..3 go to boxes 290..293. Bits 4 and 5 each drive a pair of options: the first option of
// the pair is ticked when the bit is clear, the second when it is set. For example, v = 0x26 ticks
// 291, 292, 42940 and 42951.
void ShowCV29(int) {
  const long v = CV_Value(29);
  for (int b = 0; b < 4; ++b) Tick(290 + b, (v >> b) & 1);
  Tick(42940, !((v >> 4) & 1));
  Tick(42941, (v >> 4) & 1);
  Tick(42950, !((v >> 5) & 1));
  Tick(42951, (v >> 5) & 1);
  // Kept as the fallback for DecoderBit5 while CV29 has not yet been written to the decoder.
  g_bit5Shown = int((v >> 5) & 1);
  ShowTitle29();
  AddressShown();
}

// Bits 0..5 from their gadgets; bits 6 and 7 have none and are kept.
void Get29Bits() {
  // Masking with 0xC0 leaves only bits 6 and 7; the page then rebuilds bits 0..5.
  long v = CV_Value(29) & 0xC0;
  for (int b = 0; b < 4; ++b) SetBit(v, b, Page_Ticked(290 + b));
  // The inverse of the show: option 42940 ticked means bit 4 is clear, and likewise 42950 for bit
  // 5.
  SetBit(v, 4, !Page_Ticked(42940));
  SetBit(v, 5, !Page_Ticked(42950));
  CV_SetValue(29, v);
}

// The address kind the decoder has now: a live write of the configuration
// bits must not switch it to an address that was never written to it.
int DecoderBit5() {
  // Once CV29 has been written, the last written value wins over what was last shown.
  const int last = CV_LastWritten[29];
  if (last != kCvUnknown) return (last >> 5) & 1;
  return g_bit5Shown;
}

// Stores the page's bits into the CV set and fills w for the binding. Depending on the gadget and
// on the decoder's present bit 5, it may clear w.write and write to the decoder itself.
void Change29(int gadget, int type, BindingWrite& w) {
  Get29Bits();
  ShowTitle29();
  w.cv = 29;
  w.value = CV_Value(29);
  // The address-kind options change only the CV set. Nothing goes to the decoder here; the address
  // items are refreshed to the new kind.
  if (gadget == 42950 || gadget == 42951) {
    w.write = 0;
    Pages_Hooks.follow_set_address();
    return;
  }
  // Ticking box 293 (bit 3) also forces bits 0 and 1 of CV28 on and adds CV28 as the second write.
  // For example, CV28 = 4 becomes 7, and boxes 280 and 281 are ticked.
  if (gadget == 293 && Page_Ticked(293) && (CV_Value(28) & 3) != 3) {
    CV_SetValue(28, CV_Value(28) | 3);
    Tick(280, 1);
    Tick(281, 1);
    w.second = 1;
    w.cv2 = 28;
    w.value2 = CV_Value(28);
  }
  // sent is the page's value with bit 5 taken from the decoder. For example, table = 0x26 with
  // decoder bit 5 = 0 gives 0x06, which differs, so the code below runs. When they match, the
  // binding writes w as it stands.
  const long table = CV_Value(29);
  const long sent = (table & ~32L) | (long(DecoderBit5()) << 5);
  if (sent == table) return;
  // The decoder gets the bits with its present address kind; the CV set keeps
  // the kind chosen on the page until button 11161 writes the addresses.
  w.write = 0;
  // Offline, nothing is written at all, and the CV set already holds the page's value.
  if (CS_Interface.online != 1) return;
  // A context event forces the live writes.
  const int force = type == gui::TypeContext ? 1 : 0;
  CV_LiveWrite(force, 29, int(sent), 0);
  // w.write is cleared, so CV28 has to be written here too when box 293 added it.
  if (w.second) CV_LiveWrite(force, 28, w.value2, 0);
  // Stores the page's value again after the live writes, which carried the decoder's bit 5
  // instead.
  CV_SetValue(29, table);
}

void ShowLongAddress(int) {
  // The field is filled from the stored CV17/CV18 pair, so either CV of the pair redraws it.
  gui::SetGadgetText(180, to_string(CV_GetLongAddress(17, 18)));
  AddressShown();
}

// An address field shows what its CV pair holds once a number was stored (a
// typed number past what the pair can hold is stored as the largest).
void ShowStored(int cv, int cv2) {
  // Runs the show cases of both CVs again, so the field displays the stored value rather than the
  // typed one.
  Page_SetCV(cv, 0);
  Page_SetCV(cv2, 0);
}

// The largest value 14 bits can hold.
constexpr long kLongAddressMax = 16383;

// Clears w.write, so the binding sends nothing for an address field. Field 10 names CV1 alone, and
// field 180 names the pair CV17 and CV18.
void ChangeAddressField(int gadget, int, BindingWrite& w) {
  w.write = 0;
  // Nothing is stored before the pages are collected; the field already shows
  // the largest address the collection would store.
  if (gadget == 180 && Field_Number(180) > kLongAddressMax) Page_ShowNumber(180, kLongAddressMax);
  w.cv = gadget == 10 ? 1 : 17;
  w.second = gadget == 10 ? 0 : 1;
  w.cv2 = 18;
  Pages_Hooks.follow_set_address();
}

// ------------------------------------------------------------ consist address CV19/CV20

void ShowConsist(int) {
  // The consist address field, then bit 7 of CV19 in box 197. Only family 2 shows CV20's bit 7 in
  // box 207.
  gui::SetGadgetText(190, to_string(CV_GetConsistAddress()));
  Tick(197, CV_GetBit(19, 7));
  if (Family() == 2) Tick(207, CV_GetBit(20, 7));
  AddressShown();
}

void StoreConsist() {
  // Address from field 190, then bit 7 of CV19 from box 197. CV20's bit 7 comes from box 207 only
  // in family 2, the same family in which ShowConsist fills that box.
  CV_SetConsistAddress(Field_Number(190));
  CV_SetBit(19, 7, Page_Ticked(197));
  if (Family() == 2) CV_SetBit(20, 7, Page_Ticked(207));
}

void ChangeConsist(int gadget, int, BindingWrite& w) {
  StoreConsist();
  ShowStored(19, 20);
  // Both CVs are always written. When box 207 (CV20's bit) was changed, CV20 goes first.
  const bool cv20First = gadget == 207;
  w.cv = cv20First ? 20 : 19;
  w.cv2 = cv20First ? 19 : 20;
  w.value = CV_Value(w.cv);
  w.value2 = CV_Value(w.cv2);
  w.second = 1;
}

// ------------------------------------------------------------ CV28

void GetCV28() {
  // Bits 0..3 and 6 come from boxes 280+b. Bit 7 comes from box 287 only in family 1, the only
  // family in which Konfig_Set_Family shows that box. All other bits keep their stored value.
  long v = CV_Value(28);
  for (int b : {0, 1, 2, 3, 6}) SetBit(v, b, Page_Ticked(280 + b));
  if (Family() == 1) SetBit(v, 7, Page_Ticked(287));
  CV_SetValue(28, v);
}

// ------------------------------------------------------------ CV10 options (families 1..3)

void ShowCV10Options() {
  const long v = CV_Value(10);
  // A value of 0..3 ticks option 20100 plus that value; anything else, such as 7, ticks 20100.
  Page_ChooseOption(20100, 20103, v >= 0 && v <= 3 ? int(v) : 0);
}

// ------------------------------------------------------------ CV112

const int kBoxes112[8] = {1120, 1121, 1122, 1126, 1123, 0, 1127, 1128};

// Stored text of CV112 after the fixed prefix.
void ShowTitle112() { gui::SetGadgetText(11209, "CV112 = " + CV_Values[112]); }

// Bit 5 is shown as a pair of options that depends on the family: 21120/21121 in family 2 and
// 1124/1125 otherwise. The second option of each pair means the bit is set.
void ShowCV112Bit5() {
  const int set = CV_GetBit(112, 5);
  if (Family() == 2) {
    Tick(21121, set);
    Tick(21120, !set);
  } else {
    Tick(1125, set);
    Tick(1124, !set);
  }
}

// kBoxes112 gives the box of each bit; bit 5 has 0 there, so it is left to ShowCV112Bit5.
void ShowCV112(int) {
  for (int b = 0; b < 8; ++b)
    if (kBoxes112[b]) Tick(kBoxes112[b], CV_GetBit(112, b));
  ShowCV112Bit5();
  ShowTitle112();
}

void GetCV112() {
  // Starts from 0: all eight bits are rebuilt from the page and no bit is kept.
  long v = 0;
  for (int b = 0; b < 8; ++b)
    if (kBoxes112[b]) SetBit(v, b, Page_Ticked(kBoxes112[b]));
  // In family 2 the bit is set unless 21120 is ticked; otherwise it is set when 1125 is ticked.
  SetBit(v, 5, Family() == 2 ? !Page_Ticked(21120) : Page_Ticked(1125));
  CV_SetValue(112, v);
}

// ------------------------------------------------------------ CV144, CV154

void ShowTitle144() { gui::SetGadgetText(11313, Lang(737) + " CV144 = " + CV_Values[144]); }

void ShowTitle154() {
  // The same title also goes to gadget 11829 where that gadget exists.
  const std::string title = Lang(225) + " = " + CV_Values[154];
  gui::SetGadgetText(11203, title);
  if (gui::IsGadget(11829)) gui::SetGadgetText(11829, title);
}

// ------------------------------------------------------------ CV161

void ShowCV161(int) {
  // Bits 0..2 are option pairs: 1610+2b is ticked when the bit is clear and 1611+2b when it is
  // set. For example, bit 2 uses 1614/1615. Bit 3 is box 1616.
  const long v = CV_Value(161);
  for (int b = 0; b < 3; ++b) {
    Tick(1611 + 2 * b, (v >> b) & 1);
    Tick(1610 + 2 * b, !((v >> b) & 1));
  }
  Tick(1616, (v >> 3) & 1);
}

// Bits 0..3 from their gadgets; bits 4..7 have none and are kept.
void GetCV161() {
  // 0xF0 keeps bits 4..7.
  long v = CV_Value(161) & 0xF0;
  for (int b = 0; b < 3; ++b) SetBit(v, b, Page_Ticked(1611 + 2 * b));
  SetBit(v, 3, Page_Ticked(1616));
  CV_SetValue(161, v);
}

// ------------------------------------------------------------ pin options CV201..CV204

void ShowPinOptions(int cv) {
  // Only family 1 fills these options; other families leave them as they are.
  if (Family() != 1) return;
  const long v = CV_Value(cv);
  // The decimal units choose the first option group and the tens the second. For example, CV201 =
  // 23 ticks 2012 (units 3) and 2016 (tens 2). For CV201/202 an out-of-range digit, such as 0,
  // shows index 3. For CV203/204, units outside 1, 3 and 4, or tens outside 1..4, show index 1.
  const long units = v % 10, tens = v / 10;
  int first = 0, second = 0;
  if (cv <= 202) {
    first = (units >= 1 && units <= 5 && units != 4) ? int(units - 1) : 3;
    second = (tens >= 1 && tens <= 5) ? int(tens - 1) : 3;
    Page_ChooseOption(cv * 10, cv * 10 + 4, first);
    Page_ChooseOption(cv * 10 + 5, cv * 10 + 9, second);
  } else {
    first = (units == 1 || units == 3 || units == 4) ? int(units - 1) : 1;
    second = (tens >= 1 && tens <= 4) ? int(tens - 1) : 1;
    Page_ChooseOption(cv * 10, cv * 10 + 3, first);
    Page_ChooseOption(cv * 10 + 5, cv * 10 + 8, second);
  }
}

// ------------------------------------------------------------ registration helpers

void Write(BindingWrite& w, int cv) {
  // Only cv and value are set; the write flag and the second CV stay as the caller left them.
  w.cv = cv;
  w.value = CV_Value(cv);
}

// A change case that runs get and writes the CV.
void OnChange(int first, int last, int cv, void (*get)()) {
  // One case covers gadgets first..last. It reads the page into the CV set through get, then names
  // cv for the write.
  Binding_SetChangeCase(first, last, [cv, get](int, int, BindingWrite& w) {
    get();
    Write(w, cv);
  });
}

// A collect step of one CV that keeps an unedited value.
void Collect(int order, int cv, void (*get)(), int fromFamily3 = 0) {
  Binding_AddCollectStep(order, [cv, get, fromFamily3] {
    // A collect step registered without fromFamily3 does nothing while the decoder type is 3.
    if (!fromFamily3 && Decoder_Typ == 3) return;
    Page_CollectCVs({cv}, get);
  });
}

// Adapts Page_Show_CVBits to the signature that show cases take.
void ShowBits(int cv) { Page_Show_CVBits(cv); }

void RegisterAddresses() {
  // CV1 is shown in field 10 as its stored text.
  Page_AddShowCase(1, [](int) {
    gui::SetGadgetText(10, CV_Values[1]);
    AddressShown();
  });
  Page_AddShowCase(17, ShowLongAddress);
  Page_AddShowCase(18, ShowLongAddress);
  Binding_SetChangeCase(10, 10, ChangeAddressField);
  Binding_SetChangeCase(180, 180, ChangeAddressField);
  Page_AddShowCase(19, ShowConsist);
  Page_AddShowCase(20, ShowConsist);
  // Each of the three consist gadgets gets its own case, so ChangeConsist can tell box 207 apart.
  for (int g : {190, 197, 207}) Binding_SetChangeCase(g, g, ChangeConsist);
  Page_AddShowCase(29, ShowCV29);
  Binding_SetChangeCase(290, 293, Change29);
  Binding_SetChangeCase(42940, 42941, Change29);
  Binding_SetChangeCase(42950, 42951, Change29);

  // Bits 6 and 7 of CV29 have no gadget and are kept.
  Binding_AddCollectStep(kCollectAddress, [] {
    // At this step CV1 comes from field 10 and CV17/CV18 from field 180; storing the pair clamps
    // as the comment on ShowStored says.
    Page_CollectCVs({1}, [] { Page_StoreField(1, 10); });
    Page_CollectCVs({17, 18}, [] {
      CV_SetLongAddress(17, 18, Field_Number(180));
      ShowStored(17, 18);
    }, 1);
    Page_CollectCVs({29}, [] {
      // Bits 0..4 are cleared, and bit 5 follows option 42950. The CV29 bits step below sets bits
      // 0..5 from the gadgets again.
      CV_SetValue(29, CV_Value(29) & 0xC0);
      CV_SetBit(29, 5, !Page_Ticked(42950));
    });
  });
  // fromFamily3 is 1, so this step runs for every family.
  Collect(kCollectCV29Bits, 29, Get29Bits, 1);
  Binding_AddCollectStep(kCollectEffects + 62, [] {
    // Family 3 skips the consist address.
    if (Decoder_Typ != 3) Page_CollectCVs({19, 20}, [] {
      StoreConsist();
      ShowStored(19, 20);
    }, 1);
  });
}

void RegisterFamily2Address() {
  // CV64 shows only in family 2, in field 20640.
  Page_AddShowCase(64, [](int) {
    if (Family() == 2) gui::SetGadgetText(20640, CV_Values[64]);
  });
  Binding_SetChangeCase(20640, 20640, [](int, int, BindingWrite& w) {
    // When the field is not stored, the binding sends nothing; w still names CV64.
    if (!Page_StoreField(64, 20640)) w.write = 0;
    Write(w, 64);
  });
  Binding_AddCollectStep(kCollectRows + 40, [] {
    if (Family() == 2) Page_CollectCVs({64}, [] { Page_StoreField(64, 20640); });
  });
  // CV67/CV68 form a long address typed into field 20670 and are written as a pair.
  Binding_SetChangeCase(20670, 20670, [](int, int, BindingWrite& w) {
    CV_SetLongAddress(67, 68, Field_Number(20670));
    ShowStored(67, 68);
    Write(w, 67);
    w.second = 1;
    w.cv2 = 68;
    w.value2 = CV_Value(68);
  });
  Binding_AddCollectStep(kCollectSpeedTable, [] {
    // The pair is collected only in family 2.
    if (Family() == 2)
      Page_CollectCVs({67, 68}, [] {
        CV_SetLongAddress(67, 68, Field_Number(20670));
        ShowStored(67, 68);
      }, 1);
  });
}

void RegisterSmallFields() {
  for (int cv : {15, 16}) {
    // n is the CV number, so CV15 goes to field 150 and CV16 to field 160.
    Page_AddShowCase(cv, [](int n) { gui::SetGadgetText(n * 10, CV_Values[n]); });
    Binding_SetChangeCase(cv * 10, cv * 10, [cv](int, int, BindingWrite& w) {
      // An entry that is not stored cancels the write.
      if (!Page_StoreField(cv, cv * 10)) w.write = 0;
      Write(w, cv);
    });
    // The collect orders are kCollectCV15_16 + 15 and + 16.
    Binding_AddCollectStep(kCollectCV15_16 + cv, [cv] {
      Page_CollectCVs({cv}, [cv] { Page_StoreField(cv, cv * 10); });
    });
  }
  Page_AddShowCase(153, [](int) {
    gui::SetGadgetText(1531, CV_Values[153]);
    // The value is shown twice: as text in 1531 and as the state of 1530.
    gui::SetGadgetState(1530, int(CV_Value(153)));
  });
  // Each gadget updates the other. For example, state 40 on 1530 stores 40 and shows "40" in 1531.
  // A typed number that is not stored cancels the write, but the state of 1530 is still reset from
  // the CV.
  Binding_SetChangeCase(1530, 1531, [](int gadget, int, BindingWrite& w) {
    if (gadget == 1530) {
      CV_SetValue(153, gui::GetGadgetState(1530));
      gui::SetGadgetText(1531, CV_Values[153]);
    } else {
      if (!Page_StoreField(153, 1531)) w.write = 0;
      gui::SetGadgetState(1530, int(CV_Value(153)));
    }
    Write(w, 153);
  });
  Binding_AddCollectStep(kCollectRows + 20, [] {
    // Family 3 skips CV153.
    if (Decoder_Typ != 3) Page_CollectCVs({153}, [] { Page_StoreField(153, 1531); });
  });
}

void RegisterBitCVs() {
  Page_AddShowCase(28, ShowBits);
  OnChange(280, 287, 28, GetCV28);
  Collect(kCollectEffects + 61, 28, GetCV28);

  Page_AddShowCase(12, [](int) { Konfig_Show_CV12(); });
  // After the get, the show runs again, so box 128 ("all", 255) and the disabled boxes follow at
  // once.
  Binding_SetChangeCase(120, 128, [](int, int, BindingWrite& w) {
    Konfig_Get_CV12();
    Konfig_Show_CV12();
    Write(w, 12);
  });
  Collect(kCollectMotor + 12, 12, Konfig_Get_CV12);

  Page_AddShowCase(124, [](int) { Konfig_Show_CV124(); });
  // One case per gadget, so Konfig_Get_CV124 learns which box of an exclusive pair was changed.
  for (int g : {1240, 1241, 1242, 1243, 1244, 1245, 1246, 1247, 1248, 1249})
    Binding_SetChangeCase(g, g, [](int gadget, int, BindingWrite& w) {
      Konfig_Get_CV124(1, gadget);
      Write(w, 124);
    });
  // Mode 0 resolves an exclusive pair the way a show does.
  Collect(kCollectEffects, 124, [] { Konfig_Get_CV124(0, 0); });

  Page_AddShowCase(144, [](int) {
    Page_Show_CVBits(144);
    ShowTitle144();
  });
  Binding_SetChangeCase(1440, 1447, [](int, int, BindingWrite& w) {
    Page_Get_CVBits(144);
    ShowTitle144();
    Write(w, 144);
  });
  Collect(kCollectRows2, 144, [] { Page_Get_CVBits(144); });

  Page_AddShowCase(154, [](int) {
    Page_Show_CVBits(154);
    ShowTitle154();
  });
  Binding_SetChangeCase(1540, 1547, [](int, int, BindingWrite& w) {
    Page_Get_CVBits(154);
    ShowTitle154();
    Write(w, 154);
  });
  Collect(kCollectRows + 21, 154, [] { Page_Get_CVBits(154); });

  Page_AddShowCase(158, ShowBits);
  OnChange(1580, 1586, 158, [] { Page_Get_CVBits(158); });
  Collect(kCollectRows + 22, 158, [] { Page_Get_CVBits(158); });

  Page_AddShowCase(161, ShowCV161);
  OnChange(1610, 1616, 161, GetCV161);
  Collect(kCollectEffects + 60, 161, GetCV161);

  for (int cv : {393, 394}) {
    Page_AddShowCase(cv, ShowBits);
    // Bits 0..7 of CV393 and CV394 are gadgets cv*10..cv*10+7.
    Binding_SetChangeCase(cv * 10, cv * 10 + 7, [cv](int, int, BindingWrite& w) {
      Page_Get_CVBits(cv);
      Write(w, cv);
    });
    // The orders are kCollectOutputs + 10 and + 11; family 3 skips both.
    Binding_AddCollectStep(kCollectOutputs + 10 + cv - 393, [cv] {
      if (Decoder_Typ != 3) Page_CollectCVs({cv}, [cv] { Page_Get_CVBits(cv); });
    });
  }
}

void RegisterOptionCVs() {
  Page_AddShowCase(10, [](int) {
    // Family 0 shows CV10 through the driving page's own gadgets.
    if (Family() == 0)
      Fahr_Show_CV10();
    else
      ShowCV10Options();
  });
  Binding_SetChangeCase(20100, 20103, [](int gadget, int, BindingWrite& w) {
    w.write = 0;
    // Option gadgets also report being unticked; only the ticked one stores and writes. For
    // example, 20102 stores CV10 = 2.
    if (!Page_Ticked(gadget)) return;
    CV_SetValue(10, gadget - 20100);
    w.write = 1;
    Write(w, 10);
  });
  Collect(kCollectMotor + 10, 10, [] {
    if (Family() == 0) {
      Fahr_Get_CV10();
    } else if (Family() != 3) {
      // When no option is chosen, the value stored is 0.
      const int k = Page_ChosenOption(20100, 20103);
      CV_SetValue(10, k < 0 ? 0 : k);
    }
  });

  Page_AddShowCase(112, ShowCV112);
  Binding_SetChangeCase(1120, 1128, [](int, int, BindingWrite& w) {
    GetCV112();
    ShowTitle112();
    Write(w, 112);
  });
  Binding_SetChangeCase(21120, 21121, [](int, int, BindingWrite& w) {
    // In family 2 the pair sets only bit 5; the other bits stay.
    CV_SetBit(112, 5, Page_Ticked(21121));
    ShowTitle112();
    Write(w, 112);
  });
  Collect(kCollectBrake + 1, 112, GetCV112);

  Page_AddShowCase(155, [](int) {
    const long v = CV_Value(155);
    // The low five bits are a key code, shown as its combo entry; the value divided by 32 is shown
    // as entry 1555. For example, 70 shows code 6 as entry 7, and 2 in 1555.
    Page_ShowCVChoice(1550, 155, Konfig_EntryOfKeyCode(int(v & 31)));
    Page_ShowCVChoice(1555, 155, int(v / 32));
  });
  OnChange(1550, 1559, 155, Konfig_Get_CV155);
  Collect(kCollectSound3 + 50, 155, Konfig_Get_CV155);
  Page_AddShowCase(156, [](int) { Konfig_Show_CV156(); });
  OnChange(1560, 1569, 156, Konfig_Get_CV156);
  Collect(kCollectSound3 + 51, 156, Konfig_Get_CV156);
  Page_AddShowCase(157, [](int) { Konfig_Show_CV157(); });
  OnChange(1570, 1579, 157, Konfig_Get_CV157);
  Collect(kCollectSound3 + 52, 157, Konfig_Get_CV157);

  for (int cv = 201; cv <= 204; ++cv) {
    Page_AddShowCase(cv, ShowPinOptions);
    // CV201/202 are read as pin options and CV203/204 as input options.
    Binding_SetChangeCase(cv * 10, cv * 10 + 9, [cv](int, int, BindingWrite& w) {
      if (cv <= 202)
        Konfig_Get_PinOptions(cv);
      else
        Konfig_Get_InputOptions(cv);
      Write(w, cv);
    });
    // Only sound decoders have pin functions (and show their options); in the
    // other families the CVs keep what they hold.
    Binding_AddCollectStep(kCollectRows2 + 4, [cv] {
      if (Family() == 1) Page_CollectCVs({cv}, [cv] { Konfig_Get_PinOptions(cv); });
    });
  }
}

// Which entry of a key combo a stored code stands for; -1 for none.
int EntryOr(int gadget) { return gui::GetGadgetState(gadget); }

}  // namespace

// ------------------------------------------------------------ converters

void Konfig_Set_Address(long address) {
  // Addresses below 128 go to CV1 with bit 5 of CV29 cleared; higher ones go to the CV17/CV18 pair
  // with bit 5 set. For example, 300 uses the pair.
  if (address < 128) {
    CV_SetValue(1, address & 255);
    CV_SetBit(29, 5, 0);
  } else {
    CV_SetLongAddress(17, 18, address);
    CV_SetBit(29, 5, 1);
  }
}

void Konfig_Get_CV12() {
  // Box 128 stands for all and stores 255 whatever the other boxes show.
  if (Page_Ticked(128)) {
    CV_SetValue(12, 255);
    return;
  }
  long v = 0;
  // Bits 0, 2, 4, 5 and 6 come from boxes 120+b; bits 1, 3 and 7 end up clear.
  for (int b : {0, 2, 4, 5, 6}) SetBit(v, b, Page_Ticked(120 + b));
  CV_SetValue(12, v);
}

void Konfig_Show_CV12() {
  const long v = CV_Value(12);
  const bool all = v == 255;
  Tick(128, all);
  for (int b : {0, 2, 4, 5, 6}) {
    // With 255 every box is ticked and disabled. Box 122 is disabled in every case.
    Tick(120 + b, all || ((v >> b) & 1));
    if (gui::IsGadget(120 + b)) gui::DisableGadget(120 + b, all || b == 2);
  }
}

void Konfig_Get_CV124(int mode, int changedGadget) {
  static const int kOptions[4] = {1240, 1241, 1248, 1249};
  long v = 0;
  // Bits 0..1 are the index of the ticked option among 1240, 1241, 1248 and 1249; if several are
  // ticked, the last one wins.
  for (int k = 0; k < 4; ++k)
    if (Page_Ticked(kOptions[k])) v = k;
  // Bits 3/4 (boxes 1243/1244) and 2/6 (1242/1246) exclude each other.
  static const int kPairs[2][2] = {{1243, 1244}, {1242, 1246}};
  for (const auto& pair : kPairs) {
    if (!Page_Ticked(pair[0]) || !Page_Ticked(pair[1])) continue;
    // In mode 1, when the changed box belongs to a doubly ticked pair, it stays ticked and its
    // partner is unticked. For example, ticking 1244 while 1243 is ticked keeps bit 4 only. In
    // mode 1 with another gadget, both boxes stay ticked.
    if (mode == 1 && (changedGadget == pair[0] || changedGadget == pair[1])) {
      const int other = changedGadget == pair[0] ? pair[1] : pair[0];
      Tick(changedGadget, 1);
      Tick(other, 0);
    } else if (mode == 0) {
      // As a show resolves it: 3 and 4 together clear both, 2 and 6 keep 6.
      if (pair[0] == 1243) {
        Tick(1243, 0);
        Tick(1244, 0);
      } else {
        Tick(1242, 0);
      }
    }
  }
  // The bits are read after the pairs were resolved, so the boxes decide bits 2..7.
  for (int b : {2, 3, 4, 5, 6, 7}) SetBit(v, b, Page_Ticked(1240 + b));
  CV_SetValue(124, v);
}

void Konfig_Show_CV124() {
  static const int kOptions[4] = {1240, 1241, 1248, 1249};
  long v = CV_Value(124);
  // Bits 0..1 tick one of the four options.
  for (int k = 0; k < 4; ++k) Tick(kOptions[k], (v & 3) == k);
  // The boxes show an exclusive pair that is set as the page resolves it (3 and
  // 4 together: neither; 2 and 6: 6 alone); the CV keeps its bits until the
  // user edits the row.
  if (((v >> 3) & 1) && ((v >> 4) & 1)) v &= ~(8L | 16L);
  if (((v >> 2) & 1) && ((v >> 6) & 1)) v &= ~4L;
  for (int b : {2, 3, 4, 5, 6, 7}) Tick(1240 + b, (v >> b) & 1);
}

int Konfig_KeyCodeOfEntry(int entry) {
  // Entry 0 or below gives code 0, entry 1 gives 29, 30 stays 30, and any other entry k gives k -
  // 1 (entry 5 gives 4).
  if (entry <= 0) return 0;
  if (entry == 1) return 29;
  if (entry == 30) return 30;
  return entry - 1;
}

int Konfig_EntryOfKeyCode(int code) {
  // The inverse of Konfig_KeyCodeOfEntry: 29 gives entry 1, and code 4 gives 5.
  if (code == 0) return 0;
  if (code == 29) return 1;
  if (code == 30) return 30;
  return code + 1;
}

// A combo that shows no entry keeps the stored key code.
static long KeyCode(int combo, long stored) {
  // A negative combo state means no entry.
  const int entry = EntryOr(combo);
  return entry < 0 ? stored : Konfig_KeyCodeOfEntry(entry);
}

void Konfig_Get_CV155() {
  const long v = CV_Value(155);
  const int rate = EntryOr(1555);
  // For example, CV155 = 70 with no key entry and rate entry 3 gives 6 + 96 = 102; with no rate
  // entry the stored 2 is kept.
  CV_SetValue(155, KeyCode(1550, v & 31) + 32 * (rate < 0 ? v / 32 : rate));
}

void Konfig_Get_CV156() {
  // Only the low five bits and bit 7 (box 1567) are kept; bits 5 and 6 end up clear.
  long v = KeyCode(1560, CV_Value(156) & 31);
  SetBit(v, 7, Page_Ticked(1567));
  CV_SetValue(156, v);
}

void Konfig_Show_CV156() {
  const long v = CV_Value(156);
  Page_ShowCVChoice(1560, 156, Konfig_EntryOfKeyCode(int(v & 31)));
  Tick(1567, (v >> 7) & 1);
}

// The whole value is the key code; when no entry is shown, the whole stored value is kept.
void Konfig_Get_CV157() { CV_SetValue(157, KeyCode(1570, CV_Value(157))); }

void Konfig_Show_CV157() {
  const long v = CV_Value(157);
  // Values of 30 and up show no entry.
  Page_ShowCVChoice(1570, 157, v >= 30 ? -1 : Konfig_EntryOfKeyCode(int(v)));
}

void Konfig_Get_PinOptions(int cv) {
  if (Decoder_Typ != 1) {
    CV_SetValue(cv, 0);
    return;
  }
  const int count = cv <= 202 ? 5 : 4;
  const int first = Page_ChosenOption(cv * 10, cv * 10 + count - 1);
  const int second = Page_ChosenOption(cv * 10 + 5, cv * 10 + 4 + count);
  const int units = first < 0 ? 4 : first + 1, tens = second < 0 ? 4 : second + 1;
  CV_SetValue(cv, units + 10 * tens);
}

// Bit 5 of CV112 is shown in both branches; family 2 also fills the CV64 field and the CV67/CV68
// address field.
void Konfig_Show_Family2() {
  if (Decoder_Typ == 2) {
    ShowCV112Bit5();
    gui::SetGadgetText(20640, CV_Values[64]);
    gui::SetGadgetText(20670, to_string(CV_GetLongAddress(67, 68)));
  } else {
    ShowCV112Bit5();
  }
}

void Konfig_Set_Family() {
  const int f = Decoder_Typ;
  auto show = [](int gadget, bool visible) {
    // Only existing gadgets are hidden or shown.
    if (gui::IsGadget(gadget)) gui::HideGadget(gadget, !visible);
  };
  for (int g : {11451, 11452, 11453}) show(g, f != 3);
  show(11454, f == 0 || f == 2);
  show(11455, f == 1);
  show(11456, f == 0);
  show(11457, f == 1);
  show(11828, f == 1);
  // Panel item 2 carries a text only in family 1 and is blanked in the others; panels with fewer
  // than three items are left alone.
  if (gui::IsGadget(kKonfigPanel) && gui::CountGadgetItems(kKonfigPanel) > 2)
    gui::SetGadgetItemText(kKonfigPanel, 2, f == 1 ? "VS-" + Lang(22) : "");
  show(287, f == 1);
  show(207, f == 2);
  for (int g : {12071, 12073}) show(g, f != 3);
  for (int g : {21120, 21121, 20640, 20641, 20670, 20671}) show(g, f == 2);
  constexpr int kCabAddressMenu = 11090, kAccessoryItem = 11093;
  // Outside family 2, gadget 11159 and the menu item are hidden or disabled. In family 2 they are
  // enabled only while online; offline they stay as they were.
  if (f != 2) {
    show(11159, false);
    if (gui::IsGadget(11159)) gui::DisableGadget(11159, true);
    if (gui::IsMenu(kCabAddressMenu)) gui::DisableMenuItem(kCabAddressMenu, kAccessoryItem, true);
  } else if (CS_Interface.online == 1) {
    show(11159, true);
    if (gui::IsGadget(11159)) gui::DisableGadget(11159, false);
    if (gui::IsMenu(kCabAddressMenu)) gui::DisableMenuItem(kCabAddressMenu, kAccessoryItem, false);
  }
  Konfig_Show_Family2();
}

void Konfig_RegisterCases() {
  // Each call registers cases; calling this twice would register them again.
  RegisterAddresses();
  RegisterFamily2Address();
  RegisterSmallFields();
  RegisterBitCVs();
  RegisterOptionCVs();
}
