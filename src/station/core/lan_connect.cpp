#include "station/core/lan_connect.h"

#include "base/app_state.h"
#include "station/core/commlog.h"
#include "station/core/system.h"

namespace {
// Ends a "... " line of view 1 with its result and lights the LED.
void StepResult(bool ok, const std::string& okText = "ok") {
  CommLog_Append(1, 2, ok ? okText : "failed !");
  CommLog_Led(1, ok ? 1 : 0);
}
}  // namespace

int System_ConnectLan(const LanConnectSteps& s, const std::string& lan) {
  App_State.connection_text = "";
  int result = 0;
  CommLog_Line(1, 2, s.open_line);
  if (!s.open()) {
    StepResult(false);
  } else {
    StepResult(true);
    CommLog_Line(1, 2, s.ping_line);
    if (!s.ping()) {
      StepResult(false);
      s.close();
    } else {
      StepResult(true, s.ping_ok());
      if (!s.detect()) {
        s.close();
        CommLog_Line(1, 1, s.not_detected);
        CommLog_Led(1, 0);
      } else {
        System_DeviceText = s.device_text();
        App_State.connection_text = System_DeviceText + "  ONLINE  (IP" + lan + ")";
        CommLog_Line(1, 1, App_State.connection_text);
        CommLog_Led(1, 1);
        result = 1;
      }
    }
  }
  System_RenewMainTitle();
  return result;
}
