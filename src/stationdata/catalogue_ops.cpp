// Keys, numbers and order of the loco-image table.
#include <algorithm>

#include "base/lang.h"
#include "frame/messages.h"
#include "stationdata/catalogues.h"

namespace {
constexpr int kNumMax = 9999;

bool NumTaken(int num) {
  for (size_t i = 1; i < VK40_LocoImages.size(); ++i)
    if (VK40_LocoImages[i].Num == num) return true;
  return false;
}
}  // namespace

int VK40_LocoImage_NewKey() {
  std::vector<int> keys;
  keys.reserve(VK40_LocoImages.size());
  for (const VK40_LocoImage& e : VK40_LocoImages) keys.push_back(e.key);
  std::sort(keys.begin(), keys.end());
  int key = 0;
  for (int k : keys) {
    if (k == key) ++key;
    else if (k > key) break;
  }
  return key;
}

int VK40_LocoImage_NumUsed(const VK40_LocoImage& record) { return NumTaken(record.Num) ? 1 : 0; }

int VK40_LocoImage_FreeNum(VK40_LocoImage& record) {
  for (int n = std::max(record.Num, 0) + 1; n <= kNumMax; ++n) {
    if (!NumTaken(n)) {
      record.Num = n;
      return n;
    }
  }
  return 0;
}

int VK40_LocoImage_CheckNum(int num) {
  if (num < 1 || num > kNumMax) {
    Gui_MessageRequester("", Lang(990), 0);
    return 1;
  }
  for (const VK40_LocoImage& e : VK40_LocoImages) {
    if (e.Num == num) {
      Gui_MessageRequester("", Lang(984), 0);
      return 1;
    }
  }
  return 0;
}

void VK40_LocoImages_Sort() {
  if (VK40_LocoImages.size() < 2) return;
  std::stable_sort(VK40_LocoImages.begin() + 1, VK40_LocoImages.end(),
                   [](const VK40_LocoImage& a, const VK40_LocoImage& b) { return a.Num < b.Num; });
}

int VK40_LocoImage_Append(const VK40_LocoImage& record) {
  VK40_LocoImage copy = record;
  copy.key = VK40_LocoImage_NewKey();
  VK40_LocoImages.push_back(std::move(copy));
  return int(VK40_LocoImages.size()) - 1;
}

void VK40_LocoImage_Delete(int index) {
  if (index < 1 || index >= int(VK40_LocoImages.size())) return;
  VK40_LocoImages.erase(VK40_LocoImages.begin() + index);
}

int VK40_LocoImage_IndexOfKey(int key) {
  for (size_t i = 0; i < VK40_LocoImages.size(); ++i)
    if (VK40_LocoImages[i].key == key) return int(i);
  return 0;
}
