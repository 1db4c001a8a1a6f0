// Keys, numbers and order of the loco-image table.
#include <algorithm>
#include <set>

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
  for (int n = record.Num >= 1 && record.Num <= kNumMax ? record.Num + 1 : 1; n <= kNumMax; ++n) {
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

void VK40_LocoImages_AppendAll(std::vector<VK40_LocoImage> records) {
  // The numbers and keys in use, looked up at once instead of by a walk over
  // the table for every record.
  std::vector<char> numTaken(kNumMax + 1, 0);
  std::set<int> numOutside;
  const auto taken = [&](int n) { return n >= 0 && n <= kNumMax ? numTaken[size_t(n)] != 0 : numOutside.count(n) > 0; };
  const auto take = [&](int n) {
    if (n >= 0 && n <= kNumMax) numTaken[size_t(n)] = 1;
    else numOutside.insert(n);
  };
  std::set<int> keys;
  for (size_t i = 0; i < VK40_LocoImages.size(); ++i) {
    if (i > 0) take(VK40_LocoImages[i].Num);
    keys.insert(VK40_LocoImages[i].key);
  }
  int key = 0;
  VK40_LocoImages.reserve(VK40_LocoImages.size() + records.size());
  for (VK40_LocoImage& r : records) {
    // A number another entry has, or one the editor would not give (outside 1..9999), is
    // replaced by the first free one above it (from 1 for one outside).
    const bool outside = r.Num < 1 || r.Num > kNumMax;
    if (outside || taken(r.Num)) {
      for (int n = outside ? 1 : r.Num + 1; n <= kNumMax; ++n) {
        if (!taken(n)) {
          r.Num = n;
          break;
        }
      }
    }
    take(r.Num);
    while (keys.count(key)) ++key;
    r.key = key;
    keys.insert(key);
    VK40_LocoImages.push_back(std::move(r));
  }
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
