// What the user typed reaches the CV set before the set is saved, exported,
// written, re-interpreted or drawn from.

#include "base/app_state.h"
#include "config/binding/binding.h"
#include "config/pages/pages.h"
#include "frame/frame_numbers.h"

void Pages_CollectTyped() {
  // While the CV list is shown its fields hold the edits, and the other pages
  // still show the values from before the list was entered: collecting them
  // would take those back. Otherwise the list's fields are stale and only the
  // pages count.
  if (App_State.page_shown == kPageCVList)
    CVList_Get_Values();
  else
    Page_GetCVs();
}
