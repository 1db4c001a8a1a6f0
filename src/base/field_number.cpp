/*
 * Reads typed numbers. Text_Number leaves the value to Text_Val and only decides, when asked,
 * whether a digit follows the blanks, sign and base mark. The field readers take a gadget's text,
 * and Field_Int clamps the long into int range.
 */
#include "base/field_number.h"

#include <algorithm>
#include <climits>

#include "gui/gui.h"
#include "platform/number_text.h"

long Text_Number(const std::string& text, bool* found) {
  if (found) {
    // Digits of the number's base must follow the blanks, the sign and the base's mark.
    size_t i = text.find_first_not_of(" \t");
    if (i != std::string::npos && (text[i] == '-' || text[i] == '+')) ++i;
    const char mark = i < text.size() ? text[i] : 0;
    // " -$1F": the blank and sign are skipped, the mark is "$", and "1" is a hex digit, so found
    // is true. "$" alone gives false.
    const std::string digits = mark == '$' ? "0123456789abcdefABCDEF" : mark == '%' ? "01" : "0123456789";
    if (mark == '$' || mark == '%') ++i;
    *found = i < text.size() && digits.find(text[i]) != std::string::npos;
  }
  return long(Text_Val(text));
}

long Field_Number(int gadget) { return gui::IsGadget(gadget) ? Text_Number(gui::GetGadgetText(gadget)) : 0; }

int Field_Int(int gadget) { return int(std::clamp(Field_Number(gadget), long(INT_MIN), long(INT_MAX))); }
