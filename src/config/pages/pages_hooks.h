#pragma once
// What the pages call in the frame above them: the program sets these at
// start-up (App_SetHooks).

#include <functional>

struct PagesHooksRecord {
  // Switches the decoder family (Decoder_Set_Family): 0 when the user cancelled.
  std::function<int(int fromCombo, int ask, int family)> set_family;
  // Takes the family from the CVs just read (Decoder_SetFamily_FromCVs).
  std::function<void()> set_family_from_cvs;
  // The cab follows the set's address: its address menu, and its address field's colour.
  std::function<void()> follow_set_address;
  // The cab's track options blocked (1) or given back (0) around a transfer dialog.
  std::function<void(int block)> block_track_choice;
};

extern PagesHooksRecord Pages_Hooks;
