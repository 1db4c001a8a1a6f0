// Gadget makers and the shared gadget routines of the pages.
#include "frame/makers.h"

#include "frame/fonts.h"
#include "frame/panels.h"
#include "base/settings.h"
#include "gui/gui.h"

namespace {

constexpr int kTipMaxWidth = 1024;
constexpr int kThumbLength = 25;

// Steps common to every maker once the gadget exists: right click posts the context
// event instead of a system menu, the tool-tip, the CV register.
int Finish(int made, const std::string& tooltip) {
  if (made < 0) return made;
  gui::SetRightClickEvent(made, true);
  Gui_SetToolTip(made, tooltip);
  Z_Reg_Add_Gadget(made);
  return made;
}

// Runs `create` with the small default font when `small` holds.
template <class Create>
int WithFont(bool small, Create create) {
  if (small) gui::SetGadgetDefaultFont(Font_Small);
  const int made = create();
  if (small) gui::SetGadgetDefaultFont(Font_Normal);
  return made;
}

int Utf8Length(const std::string& text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

int Gui_ComboBoxGadget(int gadget, int x, int y, int width, int height, const std::string& tooltip,
                       int flags) {
  return Finish(gui::ComboBoxGadget(gadget, x, y, width, height, flags), tooltip);
}

int Gui_CheckBoxGadget(int gadget, int x, int y, int width, int height, const std::string& text,
                       const std::string& tooltip) {
  return Finish(gui::CheckBoxGadget(gadget, x, y, width, height, text), tooltip);
}

int Gui_OptionGadget(int gadget, int x, int y, int width, int height, const std::string& text,
                     const std::string& tooltip) {
  return Finish(gui::OptionGadget(gadget, x, y, width, height, text), tooltip);
}

int Gui_TrackBarGadget(int gadget, int x, int y, int width, int height, int minimum, int maximum,
                       const std::string& tooltip, int flags) {
  const int made = gui::TrackBarGadget(gadget, x, y, width, height, minimum, maximum, flags);
  if (made >= 0) {
    gui::SetGadgetAttribute(made, gui::AttrTrackThumbLength, kThumbLength);
    gui::SetGadgetAttribute(made, gui::AttrTrackPageSize, 1);
  }
  return Finish(made, tooltip);
}

int Gui_SpinGadget(int gadget, int x, int y, int width, int height, int minimum, int maximum,
                   const std::string& tooltip, int flags) {
  const bool small = Settings.use_small_font == 1 && (flags & gui::SpinNumeric);
  return Finish(WithFont(small, [&] { return gui::SpinGadget(gadget, x, y, width, height, minimum, maximum, flags); }),
                tooltip);
}

// The toolkit's numeric spin field takes digits only in its edit part.
int Gui_SpinGadgetNumeric(int gadget, int x, int y, int width, int height, int minimum, int maximum,
                          const std::string& tooltip) {
  return Gui_SpinGadget(gadget, x, y, width, height, minimum, maximum, tooltip, gui::SpinNumeric);
}

int Gui_StringGadget(int gadget, int x, int y, int width, int height, const std::string& text,
                     const std::string& tooltip, int flags) {
  const bool small = Settings.use_small_font == 1 && (flags & gui::StringNumeric);
  return Finish(WithFont(small, [&] { return gui::StringGadget(gadget, x, y, width, height, text, flags); }),
                tooltip);
}

void Gui_SetToolTip(int gadget, const std::string& text) { Gui_ToolTip_Create(gadget, text); }

int Gui_ToolTip_Create(int gadget, const std::string& text) {
  gui::SetToolTipMaxWidth(kTipMaxWidth);
  gui::GadgetToolTip(gadget, text);
  return 1;
}

int Gui_TextGadgetAligned(int gadget, int x, int y, const std::string& text, int alignment) {
  if (text.empty()) return 0;
  const int flags = alignment == 1 ? gui::TextCenter : alignment == 2 ? gui::TextRight : 0;
  const int made = gui::TextGadget(gadget, x, y, 10, 10, text, flags);
  if (made < 0) return made;
  const int w = gui::GadgetRequiredWidth(made), h = gui::GadgetRequiredHeight(made);
  const int left = alignment == 1 ? x - w / 2 : alignment == 2 ? x - w : x;
  gui::ResizeGadget(made, left, y, w, h);
  return made;
}

void Gui_CaretToEnd(int gadget) {
  gui::SetTextSelection(gadget, Utf8Length(gui::GetGadgetText(gadget)), 0);
}

void Tools_Redraw_Gadget(int gadget) { gui::RedrawGadget(gadget); }

void Gui_FreeGadget(int gadget) {
  for (auto it = Gui_GadgetList.begin(); it != Gui_GadgetList.end(); ++it) {
    if (it->gadget == gadget) {
      Gui_GadgetList.erase(it);
      break;
    }
  }
  gui::FreeGadget(gadget);
}

// Every combo box of the toolkit already treats entries with item data 1 as headings:
// drawn grey, skipped by the arrow and page keys, and a mouse choice of one keeps the
// last valid selection. Nothing more is needed than the box itself.
void Gui_ComboKeyHook(int gadget) { (void)gadget; }
