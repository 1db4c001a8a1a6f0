// Removable drives from the mounted volumes.
#include "platform/drives.h"

#include <QStorageInfo>

#include <fstream>

namespace {

std::vector<std::string> g_testRoots;

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

bool SysRemovable(const std::string& disk) {
  std::ifstream f("/sys/block/" + disk + "/removable");
  char c = 0;
  return f.get(c) && c == '1';
}

// "/dev/sdb1" -> is sdb (or sdb1 itself) removable? Partitions of nvme0n1 and
// mmcblk0 carry a "p" before their number.
bool DeviceRemovable(std::string device) {
  if (device.rfind("/dev/", 0) != 0) return false;
  device.erase(0, 5);
  if (device.empty() || device.find('/') != std::string::npos) return false;
  if (SysRemovable(device)) return true;
  std::string disk = device;
  while (!disk.empty() && disk.back() >= '0' && disk.back() <= '9') disk.pop_back();
  if (disk.size() > 1 && disk.back() == 'p' && disk[disk.size() - 2] >= '0' && disk[disk.size() - 2] <= '9')
    disk.pop_back();
  return disk != device && !disk.empty() && SysRemovable(disk);
}

}  // namespace

Drive_Info Drives_Info(const std::string& root) {
  Drive_Info d;
  d.root = WithSlash(root);
  QStorageInfo s(QString::fromStdString(root));
  if (s.isValid() && s.isReady()) {
    d.label = s.name().toStdString();
    d.total = uint64_t(std::max<qint64>(0, s.bytesTotal()));
    d.free = uint64_t(std::max<qint64>(0, s.bytesAvailable()));
  }
  return d;
}

std::vector<Drive_Info> Drives_Removable() {
  std::vector<Drive_Info> out;
  if (!g_testRoots.empty()) {
    for (const std::string& r : g_testRoots) out.push_back(Drives_Info(r));
    return out;
  }
  for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
    if (!s.isValid()) continue;
    const std::string root = s.rootPath().toStdString();
    const bool mediaMount = root.rfind("/media/", 0) == 0 || root.rfind("/run/media/", 0) == 0;
    if (!mediaMount && !DeviceRemovable(s.device().toStdString())) continue;
    out.push_back(Drives_Info(root));
  }
  return out;
}

void Drives_SetTestRoots(const std::vector<std::string>& roots) { g_testRoots = roots; }
