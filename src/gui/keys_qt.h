// Private to src/gui: key codes and modifiers between ours and Qt's.
#pragma once

#include <QKeySequence>
#include <Qt>

#include "gui/gui.h"

namespace gui::detail {
int FromQtKey(int qtKey);
int ToQtKey(int key);
int FromQtModifiers(Qt::KeyboardModifiers m);
Qt::KeyboardModifiers ToQtModifiers(int mods);
QKeySequence ToSequence(int keyAndMods);
}  // namespace gui::detail
