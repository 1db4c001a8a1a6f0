#include "station/core/station_hooks.h"
#include "station/core/system_protocol.h"

StationHooksRecord Station_Hooks;
SystemProtocolOps System_WexabinOps;
SystemProtocolOps System_WexacanOps;
SystemProtocolOps System_Z21Ops;
SystemProtocolOps System_McsOps;
