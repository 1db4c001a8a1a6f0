#pragma once
// What the frame uses of the binding between page gadgets and the CV set.

// Refreshes every page gadget from the CV set (mode 1 also the address gadgets).
void Set_Gadgetes(int mode);
// Reads every page gadget back into the CV set. Steps that need what the user
// typed call Pages_CollectTyped, which takes the CV list's fields instead while
// that list is shown.
void Page_GetCVs();
// A gadget event of a page: the CV set and its sister gadgets follow, then the
// live write (force 1 writes even an unchanged value).
void Page_GadgetEvent(int force, int gadget, int type);
// Reads the CVs of a gadget from the decoder.
void GadgetToCV_Read(int gadget, int type);
// Shows CV cv (bank 0) or second-bank CV cv (bank 1) in all its gadgets.
void Page_SetCV(int cv, int bank);
// Page availability and the family variants of all pages.
void Set_Gadgetes_DecType();
