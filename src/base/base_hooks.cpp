/*
 * Defines the hook record; each std::function is empty until the program sets it.
 */
#include "base/base_hooks.h"

BaseHooksRecord Base_Hooks;
