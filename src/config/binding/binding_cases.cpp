#include "config/binding/binding_cases.h"

#include <algorithm>
#include <vector>

#include "config/model/cv_set.h"

namespace {

struct ChangeRange {
  int first;
  int last;
  ChangeCase change;
};

struct Collect {
  int order;
  int added;
  CollectStep step;
};

std::vector<ShowCase> g_show1(kCvMax + 1);
std::vector<ShowCase> g_show2(kBank2Count);
std::vector<ChangeRange> g_change;
std::vector<Collect> g_collect;
int g_added = 0;

}  // namespace

void Binding_SetShowCase(int cv, int bank, ShowCase show) {
  if (bank == 0 && cv >= 1 && cv <= kCvMax) g_show1[cv] = std::move(show);
  if (bank == 1 && cv >= kBank2First && cv < kBank2First + kBank2Count)
    g_show2[cv - kBank2First] = std::move(show);
}

void Binding_SetChangeCase(int firstGadget, int lastGadget, ChangeCase change) {
  g_change.push_back({firstGadget, lastGadget, std::move(change)});
}

void Binding_AddCollectStep(int order, CollectStep step) {
  Collect c{order, g_added++, std::move(step)};
  auto at = std::upper_bound(g_collect.begin(), g_collect.end(), c, [](const Collect& a,
                                                                         const Collect& b) {
    return a.order < b.order;
  });
  g_collect.insert(at, std::move(c));
}

void Binding_ClearCases() {
  g_show1.assign(kCvMax + 1, nullptr);
  g_show2.assign(kBank2Count, nullptr);
  g_change.clear();
  g_collect.clear();
  g_added = 0;
}

const ShowCase* Binding_ShowCase(int cv, int bank) {
  const ShowCase* c = nullptr;
  if (bank == 0 && cv >= 1 && cv <= kCvMax) c = &g_show1[cv];
  if (bank == 1 && cv >= kBank2First && cv < kBank2First + kBank2Count)
    c = &g_show2[cv - kBank2First];
  return (c && *c) ? c : nullptr;
}

const ChangeCase* Binding_ChangeCase(int gadget) {
  const ChangeRange* best = nullptr;
  for (const ChangeRange& r : g_change) {
    if (gadget < r.first || gadget > r.last) continue;
    if (!best || r.last - r.first <= best->last - best->first) best = &r;
  }
  return best ? &best->change : nullptr;
}

void Binding_RunCollectSteps() {
  for (const Collect& c : g_collect) c.step();
}
