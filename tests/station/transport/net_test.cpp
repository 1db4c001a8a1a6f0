#include <gtest/gtest.h>

#include "station/transport/net.h"
#include "station/transport/udp.h"

namespace {

TEST(Net, IPv4TextsAreValidatedAndParsed) {
  EXPECT_EQ(Net_ParseIPv4("192.168.1.145"), 192u + 168u * 256u + 1u * 65536u + 145u * 16777216u);
  EXPECT_EQ(Net_ParseIPv4Alt("192.168.1.145"), Net_ParseIPv4("192.168.1.145"));
  EXPECT_EQ(Net_IPv4Text(Net_ParseIPv4("10.0.255.7")), "10.0.255.7");
  for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "1.2.3.256", "1..3.4", "a.b.c.d", "1.2.3.4 ", "-1.2.3.4",
                          "1234.1.1.1"})
    EXPECT_EQ(Net_IsValidIPv4(bad), 0) << bad;
  EXPECT_EQ(Net_IsValidIPv4("0.0.0.0"), 1);
  EXPECT_EQ(Net_ParseIPv4("1.2.3.256"), 0u);
}

TEST(Net, UdpPeerTakesTheAddressAsThePingDoes) {
  PosixUdp udp;
  ASSERT_EQ(udp.OpenReceiver(0), 1);
  EXPECT_EQ(udp.OpenSender("127.000.000.001", 14520), 1);
  EXPECT_EQ(udp.OpenSender("127.0.0.256", 14520), 0);
}

TEST(Net, StationAddressThirdFieldBelow128) {
  EXPECT_EQ(Net_CheckIPThirdByte(Net_ParseIPv4("192.168.127.5")), 1);
}

TEST(Net, AdapterWithoutGatewayIsSkipped) {
  std::vector<NetAdapter> list = {
      {"lo", Net_ParseIPv4("127.0.0.1"), Net_ParseIPv4("255.0.0.0"), 0},
      {"eth0", Net_ParseIPv4("192.168.1.20"), Net_ParseIPv4("255.255.255.0"), 0},
      {"eth1", Net_ParseIPv4("10.0.0.5"), Net_ParseIPv4("255.255.0.0"), Net_ParseIPv4("10.0.0.1")},
  };
  EXPECT_EQ(Net_FormatAdapter(list, 1), "10.0.0.5");
  EXPECT_EQ(Net_FormatAdapter(list, 0), "IP:10.0.0.5 Mask:255.255.0.0 Gateway:10.0.0.1");
  list.pop_back();
  EXPECT_EQ(Net_FormatAdapter(list, 1), "");
}

TEST(Net, IcmpStatusTexts) {
  EXPECT_EQ(Net_IcmpStatusText(0), "Ok");
  EXPECT_EQ(Net_IcmpStatusText(11010), "The request timed out.");
  EXPECT_EQ(Net_IcmpStatusText(12345), "unknown");
}

// Not a station's address: refused before anything is sent, whatever the machine would answer.
TEST(Net, PingRefusesWhatNamesNoStation) {
  for (const char* ip : {"0.0.0.0", "127.0.0", "", "1.2.3.256"}) {
    NetEchoReply r;
    EXPECT_EQ(Net_Ping(ip, &r, nullptr, 100), 0) << ip;
    EXPECT_EQ(r.status, 11018u) << ip;
  }
}

TEST(Net, PingOfLoopbackAnswers) {
  NetEchoReply r;
  // Where neither a ping socket nor the system's ping can run, the echo fails
  // with a log line; loopback answers everywhere else.
  int ok = Net_Ping("127.0.0.1", &r, nullptr, 1000);
  if (r.status == kIcmpGeneralFailure) GTEST_SKIP() << "no ICMP echo available here";
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(r.status, 0u);
  EXPECT_EQ(Net_Ping("not.an.address", &r, nullptr, 100), 0);
}

TEST(ComPort, SerialDevicesInAStableOrder) {
  EXPECT_EQ(ComPort_SortNames({"ttyS1", "ttyUSB10", "tty0", "ttyACM0", "ttyUSB2", "ttyS0", "console"}),
            (std::vector<std::string>{"ttyUSB2", "ttyUSB10", "ttyACM0", "ttyS0", "ttyS1"}));
  ComPort_WMIQuery();
  EXPECT_EQ(ComPort_DeviceName(0), "");
  EXPECT_EQ(ComPort_DeviceName(999), "");
  ComPort_WMIRelease();
}

}  // namespace
