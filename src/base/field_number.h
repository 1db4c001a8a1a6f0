#pragma once
// The one reader of the number a user typed into a field, and of the decimal
// texts the CV set holds: decimal digits after optional blanks and a sign, up to
// the first character that does not belong to them; no digits read as 0 ("",
// "abc" and "-" give 0, "12abc" 12). A number too long for a long is held at
// the long's end. The locale never takes part.

#include <string>

// `found` (when given) tells whether the text held any digits.
long Text_Number(const std::string& text, bool* found = nullptr);

// Text_Number of a field's text (0 for a gadget that does not exist).
long Field_Number(int gadget);
// The same held within an int.
int Field_Int(int gadget);
