// The port of the DIDAZ failing in the middle of an operation (the adapter pulled):
// the operation ends with the line that names the lost port, and nothing is tried,
// sent or logged as tried after it. In-process on the fake clock.

#include <gtest/gtest.h>

#include <functional>

#include "base/settings.h"
#include "sim/didaz_sim.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"
#include "station/wexabin/wexabin.h"
#include "support/debug_log.h"

namespace {

// The device's port with a hand on the plug: pulls it once the program has sent
// the n-th request of a command, and counts what the program tries to write after.
class PullingPort : public SerialTransport {
 public:
  explicit PullingPort(DidazFakeSerial& inner) : inner_(inner) {}
  int Open(const std::string& device, const SerialParams& params) override { return inner_.Open(device, params); }
  int Read(uint8_t* buffer, int capacity) override { return inner_.Read(buffer, capacity); }
  int Write(const uint8_t* data, int count) override {
    if (inner_.unplugged) writesAfter++;
    const int ok = inner_.Write(data, count);
    WEXABIN_Answer request;
    if (WEXABIN_DecodeFrame(data, size_t(count), request) == kWexabinFrameOk && request.Holds(2) &&
        request.data[1] == pullCommand && ++seen == pullAt)
      inner_.unplugged = 1;
    return ok;
  }
  void Close() override { inner_.Close(); }
  int IsOpen() const override { return inner_.IsOpen(); }
  std::string Error() const override { return inner_.Error(); }

  int pullCommand = -1, pullAt = 1, seen = 0;
  int writesAfter = 0;

 private:
  DidazFakeSerial& inner_;
};

TEST(WexabinLost, NothingIsTriedAfterTheLossLine) {
  const struct {
    const char* name;
    int command, nth;   // the plug is pulled once this request was sent the nth time
    std::function<int()> run;
  } cases[] = {
      // The first try's answer never comes; a retry would follow.
      {"CV read", 0x13, 1, [] { int v = 0, a = 0; return WEXABIN_ReadCV(0, 8, v, a); }},
      {"CV write", 0x13, 1, [] { int a = 0; return WEXABIN_WriteCV(0, 29, 6, a); }},
      // The pause before the second try: its track query loses the port.
      {"CV read, in the pause", 0x0B, 1, [] { int v = 0, a = 0; return WEXABIN_ReadCV(0, 8, v, a); }},
      {"CV write, in the pause", 0x0B, 1, [] { int a = 0; return WEXABIN_WriteCV(0, 29, 6, a); }},
      // Track power: up to four tries.
      {"track power", 0x02, 1, [] { int a = 0; return WEXABIN_TrackPwr(1, a); }},
      {"track query", 0x0B, 1, [] { int a = 0; return WEXABIN_TrackPwrQuery(a); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDidaz st;
    ASSERT_EQ(st.Connect(), 1);
    Settings.vkrb_cv_prog_read_retry = 2;
    Settings.vkrb_cv_prog_write_retry = 2;
    // Unanswered, so that every request would be tried again.
    st.sim.mute = {0x13, 0x02};
    if (c.command == 0x13) st.sim.mute = {0x02};
    PullingPort port(*st.port);
    port.pullCommand = c.command;
    port.pullAt = c.nth;
    WEXABIN_Transport = &port;
    Test_DebugLog debug;
    EXPECT_EQ(c.run(), 0);
    WEXABIN_Transport = st.port.get();
    EXPECT_EQ(port.writesAfter, 0);
    EXPECT_EQ(CS_Interface.link_open, 0);
    const std::string text = debug.Text();
    const std::string lostLine = "WEXABIN port COM1 lost (read: Input/output error) !\r\n";
    const size_t lost = text.find(lostLine);
    ASSERT_NE(lost, std::string::npos) << text;
    EXPECT_EQ(text.substr(lost + lostLine.size()), "") << text;
  }
}

}  // namespace
