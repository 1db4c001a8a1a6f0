#pragma once
// Message, information and wait windows, and the small drawing and text routines
// of the windows (text measuring, pictures of the img folder, colour swatches,
// selections in the rich-text editor).

#include <functional>
#include <string>

// Window and gadget numbers.
inline constexpr int kMessageWindow = 15;
inline constexpr int kMessageText = 12374;
inline constexpr int kMessageButton1 = 12375;   // result 6
inline constexpr int kMessageButton2 = 12376;   // result 7
inline constexpr int kMessageButton3 = 12377;   // result 2
inline constexpr int kInfoWindow = 10;
inline constexpr int kInfoText1 = 11643;
inline constexpr int kInfoText2 = 11644;
inline constexpr int kInfoCheckBox = 11810;
inline constexpr int kInfoButton1 = 12884;
inline constexpr int kInfoButton2 = 12885;
inline constexpr int kWaitWindow = 34;
inline constexpr int kWaitText = 12079;

// kind 0 (and any unknown kind): OK; 1: OK/Cancel; 3: Yes/No/Cancel; 4: Yes/No.
// Returns 6, 7 or 2 for the first, second or third button. The connection is
// served between events while the window waits.
int Gui_MessageRequester(const std::string& title, const std::string& text, int kind);
// A save requester for a file that will be written as finalName makes it from the
// name typed (its extension added): when that file exists, the user is asked
// (text 1569) before it is replaced. It starts at `current`; a name without a
// folder, or none, in the folder last used for a document (the settings' file_path),
// or the user's home. Returns the final name, "" when cancelled.
std::string Gui_SaveFileRequester(const std::string& title, const std::string& current, const std::string& pattern,
                                  const std::function<std::string(const std::string&)>& finalName);
// A folder requester starting at `current`, or where none is set (or it is gone) in the
// folder last used for a document, as the document requesters start. Returns the folder
// chosen (ending in "/"), "" when cancelled.
std::string Gui_PathRequester(const std::string& title, const std::string& current);
// An information window with a "do not show again" box: nothing is shown while flag
// is 1 (result 1). Returns 1 for the first button, 0 for the second; the first
// button with the box ticked sets flag to 1.
int Gui_InfoDialog(int twoButtons, const std::string& text1, const std::string& text2,
                   const std::string& checkText, int& flag);
// The warning before a connection opens: 1 go on, 0 cancel.
int Gui_ConnectWarning();
// The sound tool's folder (setting wpath) ending in a separator; "" when none is set,
// after a message under `title` that says so and where it is set.
std::string Gui_SoundToolFolder(const std::string& title);
void Gui_WaitWindow_Open(const std::string& text);
void Gui_WaitWindow_Close();
void Gui_BusyCursor(int on);
// The window manager moves the main window on Linux; kept so start-up reads as before.
void Gui_Overlay_Create(int owner, int strip, int shadow, int marginWidth, int marginHeight,
                        int resizable);

// Width of the widest line of a text in the font gadgets are drawn in ('\r' breaks lines).
int Gui_TextMaxWidth(const std::string& text);
int Gui_TextWidthMain(const std::string& text);
int Gui_TextHeightMain(const std::string& text);
// A picture of the program's img folder; an empty 100 x 100 image when it cannot be read.
int Gui_LoadImage(const std::string& file);
// A 14 x 14 light grey image with a 12 x 12 box of the colour (0xRRGGBB).
int Gui_ColorSwatch(int colour);
void Gui_EditorSelColor(int gadget, int colour);
// Lines from 0, columns from 1; line2 -1 = last line, column2 -1 = end of line2.
void Gui_EditorSelectLines(int gadget, int line1, int column1, int line2, int column2);
