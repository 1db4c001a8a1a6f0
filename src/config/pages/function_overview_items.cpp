// The overview's two item lists and the look of each kind.

#include <array>

#include "config/pages/function_overview.h"

namespace {

using ItemList = std::vector<FunctionOverviewItem>;

std::array<ItemList, kOverviewKeys> FunctionOverview_KeyItems;
std::array<ItemList, kOverviewOutputs> FunctionOverview_OutputItems;

template <size_t N>
void Add(std::array<ItemList, N>& lists, int n, int kind, const std::string& text) {
  if (n < 0 || n >= int(N)) return;
  ItemList& list = lists[size_t(n)];
  if (int(list.size()) >= kOverviewMaxItems) return;
  list.push_back({kind, text});
}

template <size_t N>
int Count(const std::array<ItemList, N>& lists, int n) {
  return n >= 0 && n < int(N) ? int(lists[size_t(n)].size()) : 0;
}

template <size_t N>
FunctionOverviewItem Item(const std::array<ItemList, N>& lists, int n, int index) {
  if (index < 0 || index >= Count(lists, n)) return {};
  return lists[size_t(n)][size_t(index)];
}

}  // namespace

FunctionOverviewStyle FunctionOverview_Style(int kind) {
  switch (kind) {
    case kOverviewKonfig: return {0x707070, 0xFFFFFF, 22};
    case kOverviewBrakeKey: return {0x00FF00, 0x000000, 172};
    case kOverviewConsist: return {0x268500, 0xFFFFFF, 1302};
    case kOverviewAnalog: return {0x2141FF, 0xFFFFFF, 1303};
    case kOverviewMapping: return {0x66CCFF, 0x000000, 46};
    case kOverviewBlock: return {0xFFB857, 0x000000, 416};
    case kOverviewEffect: return {0xFF00CC, 0xFFFFFF, 11};
    case kOverviewServo: return {0xFFFF99, 0x000000, 47};
    case kOverviewSound: return {0x03F0FC, 0x000000, 48};
    case kOverviewScript: return {0xBE03FC, 0xFFFFFF, 919};
    case kOverviewSample: return {0xFF0000, 0xFFFFFF, 1448};
    default: return {};
  }
}

const std::vector<int>& FunctionOverview_LegendKinds() {
  static const std::vector<int> kinds = {kOverviewKonfig, kOverviewBrakeKey, kOverviewConsist,
                                         kOverviewAnalog, kOverviewMapping,  kOverviewBlock,
                                         kOverviewEffect, kOverviewServo,    kOverviewSound,
                                         kOverviewScript, kOverviewSample};
  return kinds;
}

void FunctionOverview_Clear() {
  for (ItemList& list : FunctionOverview_KeyItems) list.clear();
  for (ItemList& list : FunctionOverview_OutputItems) list.clear();
}

void FunctionOverview_AddKeyItem(int key, int kind, const std::string& text) {
  Add(FunctionOverview_KeyItems, key, kind, text);
}
void FunctionOverview_AddOutputItem(int output, int kind, const std::string& text) {
  Add(FunctionOverview_OutputItems, output, kind, text);
}
int FunctionOverview_KeyItemCount(int key) { return Count(FunctionOverview_KeyItems, key); }
int FunctionOverview_OutputItemCount(int output) { return Count(FunctionOverview_OutputItems, output); }
FunctionOverviewItem FunctionOverview_KeyItem(int key, int index) {
  return Item(FunctionOverview_KeyItems, key, index);
}
FunctionOverviewItem FunctionOverview_OutputItem(int output, int index) {
  return Item(FunctionOverview_OutputItems, output, index);
}
