// The mapping page inside the started program, with the program's own texts:
// built without a clash of gadget numbers, pictured tab by tab.

#include "support/test_paths.h"
#include "app_fixture.h"

namespace {

TEST_F(AppTest, MappingPageIsBuiltWithoutReplacedGadgets) {
  const std::string build = WVT_BUILD_DIR;
  for (const char* name : {"lang.de", "lang.en", "CV_Texte.csv", "CV_Bit_Texte.csv", "CV_Texte_VS.csv",
                           "CV_Bit_Texte_VS.csv", "CV_Texte_VS_P.csv"})
    Test_WriteFile(folder + "/" + name, Test_ReadFile(build + "/" + name));
  ASSERT_TRUE(Start());
  for (const std::string& line : DebugLog())
    EXPECT_FALSE(line.find("gui: gadget") != std::string::npos && line.find("replaced") != std::string::npos)
        << line;
  ASSERT_FALSE(gui::IsGadgetHidden(11813));
  for (int tab = 0; tab < 3; ++tab) {
    gui::SetGadgetState(11813, tab);
    Turns();
    EXPECT_TRUE(gui::test::GrabWindow(0, WVT_PICTURE_DIR + "/mapping_program_tab" + std::to_string(tab) + ".png"));
  }
}

}  // namespace
