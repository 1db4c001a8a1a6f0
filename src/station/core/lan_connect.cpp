#include "station/core/lan_connect.h"

#include "base/app_state.h"
#include "station/core/commlog.h"
#include "station/core/system.h"

namespace {
// Ends a "... " line of view 1 with its result and lights the LED. A step whose wait the
// user ended (Esc, the main window's close box, Exit) did not fail: the station was not
// given its time.
void StepResult(bool ok, const std::string& okText = "ok") {
  CommLog_Append(1, 2, ok ? okText : System_UserAbort == 1 ? "user abort !" : "failed !");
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
        // The detection's own line ends with the user's abort; only a station that did not
        // answer is not detected.
        if (System_UserAbort == 1) {
          StepResult(false);
        } else {
          CommLog_Line(1, 1, s.not_detected);
          CommLog_Led(1, 0);
        }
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
