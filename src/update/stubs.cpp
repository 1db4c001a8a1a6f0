// Stand-ins until the decoder update is built (each is deleted when its real
// function arrives).
#include "base/stub_log.h"
#include "update/update.h"

void Update_Dialog(int mode) { Stub_NotBuilt("Update_Dialog", std::to_string(mode)); }
void Update_StartExternalTool() { Stub_NotBuilt("Update_StartExternalTool"); }
