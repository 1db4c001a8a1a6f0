#pragma once
// The check for a newer version of the program on our web server.

// mode 0 quiet (leaves the update note), 1 interactive. 1 only when the
// installer of a newer version was started: the caller then ends the program.
int App_CheckUpdate(int mode);
// 1 when the last check could not read the published version (no result).
extern int App_UpdateCheckFailed;
