#pragma once
// Single-instance lock: an flock'ed lock file. The kernel frees the lock when the
// process ends, also after a crash.

#include <string>

// The lock file: $WVT_LOCK_FILE, else $XDG_RUNTIME_DIR/wvt-<uid>.lock, else /tmp/wvt-<uid>.lock.
std::string InstanceLock_Path();

// Tries to take the lock, retrying for up to waitMs milliseconds (0: one try).
// Returns 1 when this process now holds it, 0 when another process holds it or the
// lock file cannot be opened (error then says why).
int InstanceLock_Acquire(int waitMs, std::string* error);

// Frees the lock (nothing when it is not held).
void InstanceLock_Release();

int InstanceLock_Held();
