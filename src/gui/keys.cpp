// Our key codes and modifier bits against Qt's.
#include <QGuiApplication>
#include <QKeySequence>

#include "gui/keys_qt.h"

namespace gui::detail {
namespace {
// Each entry pairs one of our codes with Qt's, and both directions search this one list from the
// front, so a code listed twice would be found only at its first entry.
struct Pair { int ours; int qt; };
const Pair kKeys[] = {
    {KeyBack, Qt::Key_Backspace}, {KeyTab, Qt::Key_Tab},        {KeyReturn, Qt::Key_Return},
    {KeyShift, Qt::Key_Shift},    {KeyControl, Qt::Key_Control}, {KeyAlt, Qt::Key_Alt},
    {KeyEscape, Qt::Key_Escape},  {KeySpace, Qt::Key_Space},     {KeyPageUp, Qt::Key_PageUp},
    {KeyPageDown, Qt::Key_PageDown}, {KeyEnd, Qt::Key_End},      {KeyHome, Qt::Key_Home},
    {KeyLeft, Qt::Key_Left},      {KeyUp, Qt::Key_Up},           {KeyRight, Qt::Key_Right},
    {KeyDown, Qt::Key_Down},      {KeyInsert, Qt::Key_Insert},   {KeyDelete, Qt::Key_Delete},
};
}  // namespace

// Cases are tried in order: the two aliases, the table, letters and digits, F1 to F12 by offset
// (Qt's Key_F3 gives KeyF1 + 2), the four common punctuation keys, and then other printable ASCII;
// anything else gives 0.
int FromQtKey(int qtKey) {
  // The keypad Enter and Shift+Tab fold into Return and Tab, so ToQtKey gives back Key_Return and
  // Key_Tab, not the key that came in.
  if (qtKey == Qt::Key_Enter) return KeyReturn;
  if (qtKey == Qt::Key_Backtab) return KeyTab;
  for (const Pair& p : kKeys)
    if (p.qt == qtKey) return p.ours;
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return qtKey;   // Qt uses the ASCII codes for these
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return KeyF1 + (qtKey - Qt::Key_F1);
  // Punctuation must not take the codes 33..46 of the navigation keys: the four common
  // ones get the usual OEM codes, the rest a range of their own.
  switch (qtKey) {
    case Qt::Key_Plus: return KeyOemPlus;
    case Qt::Key_Comma: return KeyOemComma;
    case Qt::Key_Minus: return KeyOemMinus;
    case Qt::Key_Period: return KeyOemPeriod;
    default: break;
  }
  // For example '!' (0x21) becomes KeyPunctuationBase + 0x21, and ToQtKey subtracts the base
  // again; space is already in the table.
  if (qtKey > 0x20 && qtKey < 0x7f) return KeyPunctuationBase + qtKey;
  return 0;
}

// ToQtKey tries the table, the F keys, the four punctuation keys and the shifted punctuation
// range, then returns anything else unchanged.
int ToQtKey(int key) {
  for (const Pair& p : kKeys)
    if (p.ours == key) return p.qt;
  if (key >= KeyF1 && key <= KeyF12) return Qt::Key_F1 + (key - KeyF1);
  switch (key) {
    case KeyOemPlus: return Qt::Key_Plus;
    case KeyOemComma: return Qt::Key_Comma;
    case KeyOemMinus: return Qt::Key_Minus;
    case KeyOemPeriod: return Qt::Key_Period;
    default: break;
  }
  if (key > KeyPunctuationBase + 0x20 && key < KeyPunctuationBase + 0x7f) return key - KeyPunctuationBase;
  return key;   // letters and digits share the ASCII codes
}

int FromQtModifiers(Qt::KeyboardModifiers m) {
  int r = 0;
  if (m & Qt::ShiftModifier) r |= ModShift;
  if (m & Qt::ControlModifier) r |= ModControl;
  if (m & Qt::AltModifier) r |= ModAlt;
  return r;
}

Qt::KeyboardModifiers ToQtModifiers(int mods) {
  Qt::KeyboardModifiers m;
  if (mods & ModShift) m |= Qt::ShiftModifier;
  if (mods & ModControl) m |= Qt::ControlModifier;
  if (mods & ModAlt) m |= Qt::AltModifier;
  return m;
}

QKeySequence ToSequence(int keyAndMods) {
  // The low 28 bits hold the key; ToQtModifiers reads the modifier bits from the whole value.
  int key = keyAndMods & 0x0FFFFFFF;
  return QKeySequence(QKeyCombination(ToQtModifiers(keyAndMods), Qt::Key(ToQtKey(key))));
}
}  // namespace gui::detail

namespace gui {
// The window system is asked for the state now, not as of the last event; only Shift, Control and
// Alt are carried over.
int KeyModifiersNow() { return detail::FromQtModifiers(QGuiApplication::queryKeyboardModifiers()); }
// NativeText gives the platform's own spelling of the key and its modifiers.
std::string KeyText(int key) { return detail::ToSequence(key).toString(QKeySequence::NativeText).toStdString(); }
}  // namespace gui
