// Stand-ins until the command station's data management is built (each is
// deleted when its real function arrives). None are left in this folder.
#include "base/stub_log.h"
