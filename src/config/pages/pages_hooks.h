#pragma once
// What the pages call in the frame above them: the program sets these at
// start-up (App_SetHooks).

#include <functional>

struct PagesHooksRecord {
  // Switches the decoder family (Decoder_Set_Family): 0 when the user cancelled.
  std::function<int(int fromCombo, int ask, int family)> set_family;
  // Takes the family from the CVs just read (Decoder_SetFamily_FromCVs).
  std::function<void()> set_family_from_cvs;
  // The cab's address menu follows the address on the general page.
  std::function<void()> update_address_menu;
  // The cab's track options blocked (1) or given back (0) around a transfer dialog.
  std::function<void(int block)> block_track_choice;
};

extern PagesHooksRecord Pages_Hooks;
