#include "base/field_number.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "gui/gui.h"

long Text_Number(const std::string& text, bool* found) {
  const char* s = text.c_str();
  char* end = nullptr;
  const int saved = errno;
  const long v = std::strtol(s, &end, 10);   // strtol holds an overflow at LONG_MIN/LONG_MAX
  errno = saved;
  if (found) *found = end != s;
  return end == s ? 0 : v;
}

long Field_Number(int gadget) { return gui::IsGadget(gadget) ? Text_Number(gui::GetGadgetText(gadget)) : 0; }

int Field_Int(int gadget) { return int(std::clamp(Field_Number(gadget), long(INT_MIN), long(INT_MAX))); }
