#include "config/model/neighbours.h"

ModelHooksRecord Model_Hooks;
