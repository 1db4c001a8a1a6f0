#pragma once
// The one reader of the number a user typed into a field, and of the decimal
// texts the CV set holds: the number rules of every file and peer (Text_Val):
// optional blanks and a sign, then decimal digits, "$" and hexadecimal digits or
// "%" and binary digits, up to the first character that does not belong to them;
// no digits read as 0 ("", "abc" and "-" give 0, "12abc" 12, "$1F" 31). A number
// too long is held, never wrapped. The locale never takes part.

#include <string>

// `found` (when given) tells whether the text held any digits.
long Text_Number(const std::string& text, bool* found = nullptr);

// Text_Number of a field's text (0 for a gadget that does not exist).
long Field_Number(int gadget);
// The same held within an int.
int Field_Int(int gadget);
