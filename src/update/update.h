#pragma once
// What the frame uses of the decoder update and sound loading.

// mode 0 sound project, 1 decoder software.
void Update_Dialog(int mode);
// Starts the maker's external update program from the sound tool's folder.
void Update_StartExternalTool();
