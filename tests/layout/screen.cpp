// The layout checks run on a full-HD screen that claims 120 dots per inch: the program's
// fonts must keep their 96-dpi sizes whatever the screen says.
#include "support/test_screen.h"

const TestScreen kLayoutTestsScreen("wide_120dpi.json");
