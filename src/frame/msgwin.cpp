// The program's own message, information and wait windows: dialogs of the window that opened
// them (the active one, else the main window), whose input is blocked while they wait.
#include <algorithm>
#include <vector>

#include "base/app_state.h"
#include "base/file_error.h"
#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "base/log.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "base/tools.h"
#include "gui/gui.h"
#include "platform/atomic_file.h"
#include "frame/frame_hooks.h"

namespace {

constexpr int kWaitBlue = 0x2141FF;   // red 33, green 65, blue 255
constexpr int kTextInset = 40;        // the message text's distance from either side
constexpr int kTextReplaceFile = 1569;  // the question before a save replaces a file

constexpr int kMessageMaxWidth = 800;   // the widest message window, where the screen allows it

// Each line of the text that is wider than `width` pixels, broken into lines that fit: after
// a blank or a slash in the line's second half, else between two characters (a path or a
// name without either breaks anywhere). Nothing is left out, so a long path is shown whole.
std::string WrapLines(const std::string& text, int width) {
  const int font = gui::GetGadgetDefaultFont();
  const auto fits = [&](const std::string& line) { return gui::MeasureLineWidth(font, line) <= width; };
  std::string out;
  for (size_t start = 0, end; start <= text.size(); start = end + 1) {
    end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!fits(line)) {
      size_t fit = 0, breakAfter = 0;
      for (size_t i = 0; i < line.size();) {
        size_t next = i + 1;
        while (next < line.size() && (static_cast<unsigned char>(line[next]) & 0xC0) == 0x80) ++next;
        if (fit > 0 && !fits(line.substr(0, next))) break;
        fit = next;
        if (line[i] == ' ' || line[i] == '/') breakAfter = next;
        i = next;
      }
      const size_t cut = breakAfter > fit / 2 ? breakAfter : fit;
      std::string head = line.substr(0, cut);
      if (head.size() > 1 && head.back() == ' ') head.pop_back();
      out += head + "\r";
      line.erase(0, cut);
    }
    out += line;
    if (end < text.size()) out += text[end];
  }
  return out;
}

struct MessageButtons {
  std::vector<int> texts;
};

MessageButtons ButtonsOfKind(int kind) {
  switch (kind) {
    case 1: return {{617, 618}};
    case 3: return {{1232, 1233, 558}};
    case 4: return {{1232, 1233}};
    default: return {{617}};
  }
}

// The window that opens a dialog: the active one, else the main window (-1: none is open).
int Opener() {
  const int active = gui::GetActiveWindow();
  if (active >= 0) return active;
  return gui::IsWindow(kMainWindow) ? kMainWindow : -1;
}

// Opens `window` of the size as a dialog of `owner`, centred on the main window, and blocks the
// owner's input; closing the dialog gives it back.
void OpenCentred(int window, int owner, int width, int height, const std::string& title, int flags) {
  const int x = gui::WindowX(kMainWindow) + gui::WindowWidth(kMainWindow) / 2 - width / 2;
  const int y = gui::WindowY(kMainWindow) + gui::WindowHeight(kMainWindow) / 2 - height / 2;
  if (owner >= 0) gui::DisableWindow(owner, true);
  gui::OpenWindow(window, x, y, width, height, title, flags, owner);
}

}  // namespace

int Gui_MessageRequester(const std::string& title, const std::string& shownText, int kind) {
  static const int kResults[3] = {6, 7, 2};
  static const int kGadgets[3] = {kMessageButton1, kMessageButton2, kMessageButton3};
  const MessageButtons buttons = ButtonsOfKind(kind);
  const int count = int(buttons.texts.size());

  // The text stands kTextInset in from each side, in a field as wide as its longest line: the
  // window is sized for the field, so no line wraps (300 wide at least, as short texts were).
  // A line too wide for the screen (a long path) is broken into lines that fit beforehand.
  const int widest = std::max(std::min(kMessageMaxWidth, gui::DesktopWidth() - 40), 300);
  const std::string text = WrapLines(shownText, widest - 2 * kTextInset);
  int width = std::max(Gui_TextMaxWidth(text) + 2 * kTextInset, 300);
  width = std::max(width, count * 120 - 20 + 40);
  int lines = 0;
  for (char c : text)
    if (c == '\r') ++lines;
  const int height = lines > 4 ? 15 * lines + 90 : 150;

  const bool endQueuedAtOpen = Dialog_EndQueued();
  OpenCentred(kMessageWindow, Opener(), width, height, title, gui::WindowTitleBar);
  gui::TextGadget(kMessageText, kTextInset, 20, width - 2 * kTextInset, height - 50, text, gui::TextCenter);
  const int firstX = width / 2 - (count == 1 ? 50 : count == 2 ? 110 : 170);
  // Return presses the first button (OK, Yes) unless another has the focus.
  for (int i = 0; i < count; ++i)
    gui::ButtonGadget(kGadgets[i], firstX + 120 * i, height - 40, 100, 20, Lang(buttons.texts[size_t(i)]),
                      i == 0 ? gui::ButtonDefault : 0);

  // The close box answers as the last button (OK, Cancel or No), and so does the main window's
  // close box given while the message stands. The windows below are blocked; a stop the user
  // gave before (the main window's close during a transfer that ends with this message) stays
  // queued for the loop below, which does what it says once the message is answered.
  int result = 0;
  while (!result) {
    const gui::Event event = Dialog_WaitAnswer(kMessageWindow, 1, endQueuedAtOpen);
    if (event.kind == gui::EventKind::Gadget)
      for (int i = 0; i < count; ++i)
        if (event.gadget == kGadgets[i]) result = kResults[i];
    if (event.kind == gui::EventKind::CloseWindow && event.window == kMessageWindow) result = kResults[count - 1];
    Frame_Hooks.poll_station();
  }
  gui::CloseWindow(kMessageWindow);
  return result;
}

int Gui_InfoDialog(int twoButtons, const std::string& text1, const std::string& text2,
                   const std::string& checkText, int& flag) {
  if (flag == 1) return 1;
  const int width = 500, height = text2.empty() ? 120 : 160;
  const bool endQueuedAtOpen = Dialog_EndQueued();
  OpenCentred(kInfoWindow, Opener(), width, height, "", gui::WindowTool | gui::WindowTitleBar);
  // Return presses the first button; a second one stands beside it, the two centred.
  gui::ButtonGadget(kInfoButton1, twoButtons == 1 ? 140 : 200, height - 40, 100, 20, Lang(617), gui::ButtonDefault);
  if (twoButtons == 1) gui::ButtonGadget(kInfoButton2, 260, height - 40, 100, 20, Lang(618));
  gui::TextGadget(kInfoText1, 1, 10, 497, 20, text1, gui::TextCenter);
  gui::SetGadgetColor(kInfoText1, gui::ColorFront, 0xFF0000);
  if (!text2.empty()) gui::TextGadget(kInfoText2, 1, 35, 497, 20, text2, gui::TextCenter);
  gui::CheckBoxGadget(kInfoCheckBox, 120, 40, 200, 20, checkText);

  // The close box (its own, or the main window's given while it stands) answers as the last
  // button, without taking the check box.
  int result = -1;
  while (result < 0) {
    const gui::Event event = Dialog_WaitAnswer(kInfoWindow, 1, endQueuedAtOpen);
    if (event.kind == gui::EventKind::Gadget && event.gadget == kInfoButton1) {
      if (gui::GetGadgetState(kInfoCheckBox) == 1) flag = 1;
      result = 1;
    } else if (event.kind == gui::EventKind::Gadget && event.gadget == kInfoButton2) {
      result = 0;
    } else if (event.kind == gui::EventKind::CloseWindow && event.window == kInfoWindow) {
      result = twoButtons == 1 ? 0 : 1;
    }
    Frame_Hooks.poll_station();
  }
  gui::CloseWindow(kInfoWindow);
  return result;
}

int Gui_ConnectWarning() { return Gui_InfoDialog(1, Lang(653), "", Lang(654), Gui_WarningOff); }

std::string Gui_SoundToolFolder(const std::string& title) {
  std::string folder = Settings.wpath;
  if (folder.empty()) {
    Log_Line("no folder of the sound tool set (wpath)");
    Gui_MessageRequester(title, Lang(1548), 0);
    return folder;
  }
  if (folder.back() != '/' && folder.back() != '\\') folder += "/";
  return folder;
}

void Gui_WaitWindow_Open(const std::string& text) {
  const int width = std::max(Gui_TextWidthMain(text) + 50, 200);
  const int textHeight = Gui_TextHeightMain(text);
  int height = textHeight + 30;
  if (height < 40) height = 46;
  gui::SetActiveWindow(kMainWindow);
  OpenCentred(kWaitWindow, gui::IsWindow(kMainWindow) ? kMainWindow : -1, width, height, "", gui::WindowBorderless);
  gui::SetWindowColor(kWaitWindow, kWaitBlue);
  gui::TextGadget(kWaitText, 0, 15, width, textHeight, text, gui::TextCenter);
  gui::SetGadgetColor(kWaitText, gui::ColorBack, kWaitBlue);
  gui::SetGadgetColor(kWaitText, gui::ColorFront, 0xFFFFFF);
}

void Gui_WaitWindow_Close() {
  gui::CloseWindow(kWaitWindow);
  gui::DisableWindow(kMainWindow, false);
}

void Gui_BusyCursor(int on) { gui::SetBusyCursor(on == 1); }

void Gui_Overlay_Create(int, int, int, int, int, int) {}

int Gui_TextMaxWidth(const std::string& text) {
  // Each line whole, in the font the message's text gadget is drawn in.
  const int font = gui::GetGadgetDefaultFont();
  int widest = 0;
  size_t start = 0;
  for (size_t end; start <= text.size(); start = end + 1) {
    end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    widest = std::max(widest, gui::MeasureLineWidth(font, text.substr(start, end - start)));
  }
  return widest;
}

int Gui_TextWidthMain(const std::string& text) { return gui::WindowTextWidth(kMainWindow, text); }
int Gui_TextHeightMain(const std::string& text) { return gui::WindowTextHeight(kMainWindow, text); }

int Gui_LoadImage(const std::string& file) {
  const int image = gui::LoadImage(gui::Any, App_State.program_folder + "img/" + file);
  return image >= 0 ? image : gui::CreateImage(gui::Any, 100, 100);
}

int Gui_ColorSwatch(int colour) {
  const int image = gui::CreateImage(gui::Any, 14, 14, 24, 0xF0F0F0);
  if (image >= 0 && gui::StartDrawing(gui::ImageOutput(image))) {
    gui::Box(1, 1, 12, 12, colour);
    gui::StopDrawing();
  }
  return image;
}

void Gui_EditorSelColor(int gadget, int colour) { gui::EditorSelectionColor(gadget, colour); }

void Gui_EditorSelectLines(int gadget, int line1, int column1, int line2, int column2) {
  gui::EditorSelectLines(gadget, line1, column1, line2, column2);
}

std::string Gui_PathRequester(const std::string& title, const std::string& current) {
  return gui::PathRequester(title, Tools_DirExists(current) ? current : Settings.file_path);
}

std::string Gui_SaveFileRequester(const std::string& title, const std::string& current, const std::string& pattern,
                                  const std::function<std::string(const std::string&)>& finalName) {
  // A name without a folder (a new document, an export not yet made) is offered in the
  // folder last used for a document.
  const std::string start = !current.empty() && current[0] == '/' ? current : Settings.file_path + current;
  // A file the save would refuse is named before the question whether to replace it.
  const auto notReplaced = [](const std::string& path) {
    const int problem = FileWriteProblem(path, InPlace::Never);
    return problem ? File_ReasonText(problem) : std::string();
  };
  return gui::SaveFileRequester(title, start, pattern, 0, {finalName, Lang(kTextReplaceFile), notReplaced});
}
