#include "config/pages/pages_hooks.h"

PagesHooksRecord Pages_Hooks;
