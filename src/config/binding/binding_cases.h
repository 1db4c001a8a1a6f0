#pragma once
// The cases of the binding engine: every page adds, while it builds its gadgets,
// how its CVs are shown (by CV), how its gadgets change the CV set (by gadget
// range) and how it reads its gadgets back (one step of the fixed collection
// order). Page_SetCV, Page_GadgetEvent and Page_GetCVs dispatch over them.

#include <functional>

// What a change case asks the engine to write after it has updated the CV set.
// The values are the CV set's numbers at their full width; the engine limits
// them to a byte before they are sent.
struct BindingWrite {
  int cv = 0;
  long value = 0;
  int bank = 0;     // 1 for a second-bank CV
  int second = 0;   // 1 when cv2/value2 are written too (same bank)
  int cv2 = 0;
  long value2 = 0;
  int write = 1;    // 0 when the case wants no decoder write
};

using ShowCase = std::function<void(int cv)>;
using ChangeCase = std::function<void(int gadget, int type, BindingWrite& w)>;
using CollectStep = std::function<void()>;

// Show case of CV cv in bank (0 first, 1 second); a later call replaces it.
void Binding_SetShowCase(int cv, int bank, ShowCase show);
// Change case of the gadgets first..last; a later, narrower range wins over an earlier one.
void Binding_SetChangeCase(int firstGadget, int lastGadget, ChangeCase change);
// A read-back step; steps run in ascending order (equal orders in the order added).
void Binding_AddCollectStep(int order, CollectStep step);
// Forgets every case (pages are rebuilt, tests).
void Binding_ClearCases();

// Lookups used by the engine.
const ShowCase* Binding_ShowCase(int cv, int bank);
const ChangeCase* Binding_ChangeCase(int gadget);
void Binding_RunCollectSteps();
