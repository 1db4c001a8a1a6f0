// The IP-address field and the HTML view.
#include "gui_fixture.h"
#include "support/temp_folder.h"

TEST_F(GuiTest, AddressFieldHoldsAValueAndItsDottedText) {
  gui::IPAddressGadget(1, 10, 10, 150, 22);
  const uint32_t value = 192u | 168u << 8 | 1u << 16 | 145u << 24;   // first field in the lowest byte
  gui::SetGadgetState(1, int(value));
  EXPECT_EQ(gui::GetGadgetText(1), "192.168.1.145");
  const struct {
    const char* text;
    const char* dotted;
  } cases[] = {
      {"10.0.255.7", "10.0.255.7"},
      {" 010.0.0.1 ", "10.0.0.1"},
      {"1.2.3", ""},
      {"1.2.3.256", ""},
      {"a.b.c.d", ""},
      {"1.2.3.4.5", ""},
  };
  for (const auto& c : cases) {
    gui::SetGadgetText(1, c.text);
    EXPECT_EQ(gui::GetGadgetText(1), c.dotted) << c.text;
  }
  gui::SetGadgetText(1, "");
  gui::test::Pump();
  Drain();
  ASSERT_TRUE(gui::test::TypeText(1, "12.x34.5.6.7"));
  EXPECT_EQ(gui::GetGadgetText(1), "12.34.5.67") << "typing keeps to four fields of digits";
  EXPECT_EQ(uint32_t(gui::GetGadgetState(1)), 12u | 34u << 8 | 5u << 16 | 67u << 24);
  EXPECT_FALSE(TypesOf(1).empty());
  ASSERT_TRUE(gui::test::ReplaceText(1, "127.0.0"));
  EXPECT_EQ(gui::GetGadgetText(1), "") << "a part typed reads as no address";
  EXPECT_EQ(gui::GetGadgetState(1), 0);
}

TEST_F(GuiTest, HtmlViewFollowsNoLinkItselfButJumpsInsideThePage) {
  const std::string folder = Test_MakeTempFolder();
  std::string filler;
  for (int i = 0; i < 80; i++) filler += "<p>line</p>";
  Test_WriteFile(folder + "/a.htm", "<p><a href=\"b.htm#x\">next</a> <a href=\"#end\">down</a> "
                                    "<a href=\"https://vantor.example/\">web</a></p>" + filler + "<p id=\"end\"><a name=\"end\">end</a></p>");
  gui::HtmlGadget(1, 0, 0, 400, 300);
  gui::SetGadgetText(1, folder + "/a.htm");
  gui::test::Pump(20);
  EXPECT_EQ(gui::GetGadgetText(1), folder + "/a.htm");
  Drain();
  ASSERT_TRUE(gui::test::ClickHtmlLink(1, "#end"));
  EXPECT_TRUE(TypesOf(1).empty()) << "a jump inside the page posts nothing";
  gui::SetGadgetText(1, folder + "/a.htm");
  gui::test::Pump(20);
  ASSERT_TRUE(gui::test::ClickHtmlLink(1, "b.htm#x"));
  EXPECT_EQ(TypesOf(1), std::vector<int>{gui::TypeLeftClick});
  EXPECT_EQ(gui::HtmlGadgetLink(1), "file://" + folder + "/b.htm#x");
  EXPECT_EQ(gui::GetGadgetText(1), folder + "/a.htm") << "the program decides what to show";
  ASSERT_TRUE(gui::test::ClickHtmlLink(1, "https://vantor.example/"));
  EXPECT_EQ(TypesOf(1), std::vector<int>{gui::TypeLeftClick});
  EXPECT_EQ(gui::HtmlGadgetLink(1), "https://vantor.example/");
  gui::SetGadgetText(1, "<p>a note</p>");
  EXPECT_EQ(gui::GetGadgetText(1), "");
}
