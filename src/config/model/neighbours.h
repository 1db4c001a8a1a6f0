#pragma once
// What the CV model calls in the rest of the program. The model lies below every
// folder that owns these, so the program sets them at start-up (App_SetHooks).

#include <functional>

struct ModelHooksRecord {
  // Vehicle information of the pages: back to its start values.
  std::function<void()> vehicle_info_init;
  // Documents: forgets the sample information of the loaded sound project.
  std::function<void()> clear_sample_info;
  // Project file: the decoder number of a project sample (0 when the project has
  // none) and the sample CV of an "Abl" record number.
  std::function<int(long)> wpp_sample_nr_to_fnr;
  std::function<int(long)> wpp_abl_nr_to_cv;
  // The reference copy was taken: what shows a CV as changed follows it.
  std::function<void()> reference_taken;
};

extern ModelHooksRecord Model_Hooks;
