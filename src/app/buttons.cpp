// The left column of the main window and the program-drawn image buttons.
#include "app/family_switch.h"
#include "app/buttons.h"

#include "base/app_state.h"
#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "app/mainwin.h"
#include "frame/makers.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "gui/gui.h"
#include "station/core/commlog.h"
#include "station/core/system.h"

std::vector<int> Buttons_Images(kButtonImageCount, -1);
std::vector<ImageButtonRecord> ImageButton_Table;
std::map<int, int> ImageButton_Map;

namespace {

constexpr const char* kPictureFiles[20] = {
    "konfig.bmp", "konfig_a.bmp", "fahr.bmp",   "fahr_a.bmp",   "mapping.bmp", "mapping_a.bmp",
    "effekt.bmp", "effekt_a.bmp", "servo.bmp",  "servo_a.bmp",  "sound.bmp",   "sound_a.bmp",
    "cvlist.bmp", "cvlist_a.bmp", "cvinfo.bmp", "cvinfo_a.bmp", "wg2.bmp",     "wg1.bmp",
    "wa2.bmp",    "wa1.bmp"};
constexpr int kPageToolTips[kPageCount] = {22, 172, 46, 11, 47, 48, 616, 863};

constexpr int kGreyTop = 0xA0A0A0, kGreyBottom = 0x808080, kGreyText = 0xD0D0D0;

struct ButtonPlace {
  int x, dy, w, h;
};
// Interface buttons by their number n (1..4): place of each, y relative to y0.
constexpr ButtonPlace kInterfaceLayouts[4][4] = {
    {{3, 0, 110, 72}},
    {{3, 0, 54, 72}, {59, 0, 54, 72}},
    {{3, 0, 54, 72}, {59, 0, 54, 35}, {59, 36, 54, 35}},
    {{3, 0, 54, 35}, {59, 0, 54, 35}, {59, 36, 54, 35}, {3, 36, 54, 35}},
};

ImageButtonRecord* RecordOf(int gadget) {
  auto it = ImageButton_Map.find(gadget);
  return it == ImageButton_Map.end() ? nullptr : &ImageButton_Table[size_t(it->second)];
}

void DrawPicture(int image, int width, int height, const std::string& text, int top, int bottom,
                 int textColour, int font) {
  if (!gui::StartDrawing(gui::ImageOutput(image))) return;
  gui::GradientBox(0, 0, width, height, top, bottom);
  gui::DrawingFont(font);
  gui::DrawingMode(gui::DrawTransparent);
  gui::DrawText((width - gui::TextWidth(text)) / 2, (height - gui::TextHeight(text)) / 2, text, textColour);
  gui::StopDrawing();
}

// Shows the picture of the record's current state on its button.
void ShowState(int gadget, const ImageButtonRecord& rec) {
  gui::SetGadgetAttribute(gadget, gui::AttrButtonImage, (rec.flags & 1) ? rec.pressed_image : rec.released_image);
}

void InterfaceButtons() {
  const int use[4] = {Settings.com_use, Settings.vk40_use, Settings.z21_use, Settings.mcs_use};
  int systems[4], n = 0;
  for (int t = 1; t <= 4; ++t)
    if (use[t - 1] == 1) systems[n++] = t;
  const int y0 = App_State.default_height - 114;
  for (int i = 0; i < n; ++i) {
    InterfaceButtonInfo info;
    if (!System_InterfaceButton(systems[i], info)) continue;
    const ButtonPlace& p = kInterfaceLayouts[n - 1][i];
    const int released = System_OnlineImage(p.w - 2, p.h - 2, systems[i], 0);
    const int pressed = System_OnlineImage(p.w - 2, p.h - 2, systems[i], 1);
    // A connect or a release starts only from the user's own click or key on the button: the
    // keyboard focus does not stay on it after a click, where a Return meant for the cab (gone
    // with a lost link) would press it.
    gui::ButtonImageGadget(info.gadget, p.x, y0 + p.dy, p.w, p.h, released, gui::ButtonToggle | gui::ButtonTabFocus);
    gui::SetGadgetAttribute(info.gadget, gui::AttrButtonPressedImage, pressed);
    Gui_SetToolTip(info.gadget, info.tooltip);
  }
  const int mainHeight = gui::WindowHeight(kMainWindow);
  const int listHeight = mainHeight > 717 ? mainHeight - 652 : 65;
  CommLog_Create(kCommLogList1, kCommLogList2, 115, App_State.default_height - 108,
                 App_State.default_width - 117, listHeight, 45, "wvt.log", App_State.program_folder,
                 App_State.title);
  if (n == 0) MainWin_ShowLogLists();
}

}  // namespace

std::vector<int> Buttons_LeftColumn() {
  std::vector<int> buttons;
  for (int p = 0; p < kPageCount; ++p) buttons.push_back(kPageButtonFirst + p);
  for (int t = 1; t <= 4; ++t) {
    InterfaceButtonInfo info;
    if (System_InterfaceButton(t, info)) buttons.push_back(info.gadget);
  }
  return buttons;
}

void Buttons_Build() {
  for (int i = 0; i < 20; ++i) Buttons_Images[size_t(i)] = Gui_LoadImage(kPictureFiles[i]);

  gui::ComboBoxGadget(kFamilyCombo, 4, 2, 110, 20);
  Decoder_Fill_FamilyCombo(kFamilyCombo);
  gui::SetGadgetState(kFamilyCombo, Decoder_Typ);

  for (int p = 0; p < kPageCount; ++p) {
    const int button = kPageButtonFirst + p;
    gui::ButtonImageGadget(button, 3, 24 + 74 * p, 110, 72, Buttons_Images[size_t(2 * p)], gui::ButtonToggle);
    gui::SetGadgetAttribute(button, gui::AttrButtonPressedImage, Buttons_Images[size_t(2 * p + 1)]);
    Gui_SetToolTip(button, Lang(kPageToolTips[p]));
  }

  InterfaceButtons();
  System_UpdateButtons();
  System_DisableForViewer();
}

int ImageButton_Create(int gadget, int x, int y, int width, int height, const std::string& text,
                       const std::string& pressedText, int flags, int font) {
  if (x < 0 || y < 0 || width < 1 || height < 1) return 0;
  ImageButtonRecord rec;
  rec.width = width;
  rec.height = height;
  rec.text = text;
  rec.pressed_text = pressedText.empty() ? text : pressedText;
  rec.flags = flags;
  rec.font = font;
  rec.pressed_image = gui::CreateImage(gui::Any, width, height, 32);
  rec.released_image = gui::CreateImage(gui::Any, width, height, 32);
  ImageButton_Table.push_back(rec);
  const int index = int(ImageButton_Table.size()) - 1;
  const int made = ImageButton_Draw(index)
                       ? gui::ButtonImageGadget(gadget, x, y, width, height,
                                                (flags & 1) ? rec.pressed_image : rec.released_image)
                       : -1;
  if (made < 0) {
    gui::FreeImage(rec.pressed_image);
    gui::FreeImage(rec.released_image);
    ImageButton_Table.pop_back();
    return 0;
  }
  ImageButton_Map[made] = index;
  return made;
}

int ImageButton_CreateSmall(int gadget, int x, int y, int width, int height, const std::string& text,
                            int releasedColour, int pressedColour) {
  static int arial8 = -1;
  if (arial8 < 0) arial8 = gui::LoadFont(gui::Any, "Arial", 8);
  const int made = ImageButton_Create(gadget, x, y, width, height, text, text, 0, arial8);
  if (made) ImageButton_SetColors(made, releasedColour, releasedColour, pressedColour, pressedColour);
  return made;
}

int ImageButton_Draw(int index) {
  if (index < 0 || index >= int(ImageButton_Table.size())) return 0;
  const ImageButtonRecord& r = ImageButton_Table[size_t(index)];
  if (!gui::IsImage(r.pressed_image) || !gui::IsImage(r.released_image)) return 0;
  const bool grey = r.flags & 2;
  DrawPicture(r.pressed_image, r.width, r.height, r.pressed_text, grey ? kGreyTop : r.pressed_top,
              grey ? kGreyBottom : r.pressed_bottom, grey ? kGreyText : r.pressed_text_colour, r.font);
  DrawPicture(r.released_image, r.width, r.height, r.text, grey ? kGreyTop : r.released_top,
              grey ? kGreyBottom : r.released_bottom, grey ? kGreyText : r.released_text_colour, r.font);
  return 1;
}

void ImageButton_SetState(int gadget, int pressed) {
  ImageButtonRecord* rec = RecordOf(gadget);
  if (!rec) return;
  rec->flags = pressed ? (rec->flags | 1) : (rec->flags & ~1);
  ShowState(gadget, *rec);
}

void ImageButton_Toggle(int gadget) {
  if (ImageButtonRecord* rec = RecordOf(gadget)) ImageButton_SetState(gadget, (rec->flags & 1) ? 0 : 1);
}

int ImageButton_IsOn(int gadget) {
  const ImageButtonRecord* rec = RecordOf(gadget);
  return rec ? rec->flags & 1 : 0;
}

std::string ImageButton_Caption(int gadget) {
  const ImageButtonRecord* rec = RecordOf(gadget);
  if (!rec) return "";
  return (rec->flags & 1) ? rec->pressed_text : rec->text;
}

void ImageButton_SetColors(int gadget, int releasedTop, int releasedBottom, int pressedTop, int pressedBottom) {
  ImageButtonRecord* rec = RecordOf(gadget);
  if (!rec) return;
  bool changed = false;
  auto take = [&changed](int& field, int colour) {
    if (colour == kKeepColour || field == colour) return;
    field = colour;
    changed = true;
  };
  take(rec->released_top, releasedTop);
  take(rec->released_bottom, releasedBottom);
  take(rec->pressed_top, pressedTop);
  take(rec->pressed_bottom, pressedBottom);
  // The status refresh sets the same colours and captions on every poll: only a change
  // draws the pictures again (each drawing is a new picture for the toolkit to cache).
  if (changed) ImageButton_Draw(ImageButton_Map[gadget]);
  ShowState(gadget, *rec);
}

int ImageButton_SetText(int gadget, const std::string& text, const std::string& pressedText) {
  ImageButtonRecord* rec = RecordOf(gadget);
  if (!rec) return 0;
  const std::string& pressed = pressedText.empty() ? text : pressedText;
  if (rec->text == text && rec->pressed_text == pressed) {
    ShowState(gadget, *rec);
    return gui::IsImage(rec->pressed_image) && gui::IsImage(rec->released_image) ? 1 : 0;
  }
  rec->text = text;
  rec->pressed_text = pressed;
  const int drawn = ImageButton_Draw(ImageButton_Map[gadget]);
  ShowState(gadget, *rec);
  return drawn;
}
