#pragma once
// Removable drives (USB sticks, memory cards) that are mounted now, for files
// the command station reads from such a drive. A drive's root is its mount path
// ending in "/".

#include <cstdint>
#include <string>
#include <vector>

struct Drive_Info {
  std::string root;
  std::string label;    // volume label, "" when it has none
  uint64_t total = 0;   // bytes; 0 when the volume cannot tell (no medium)
  uint64_t free = 0;
};

// The mounted removable volumes: a disk that /sys/block marks removable, or a
// volume mounted under /media or /run/media.
std::vector<Drive_Info> Drives_Removable();
// Label and sizes of the volume that holds root.
Drive_Info Drives_Info(const std::string& root);
// Tests: these folders are the removable drives from now on (empty: the real ones).
void Drives_SetTestRoots(const std::vector<std::string>& roots);
