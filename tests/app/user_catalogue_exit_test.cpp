// The user's loco-picture catalogue through a whole run of the program: the user
// deletes a picture in the loco-picture window, the xml folder cannot take the new
// file, and the program exits.
#include <memory>

#include "app_fixture.h"
#include "frame/messages.h"
#include "stationdata/catalogue_files.h"
#include "stationdata/locoimage_window.h"
#include "stationdata/user_pictures.h"

namespace {

// The exit's write fails (a folder that takes no new file for an ordinary user, or a
// file-size limit below the new catalogue): the user is told which file and why, the
// old catalogue stays byte for byte, nothing else is left in its folder, and the next
// start shows its pictures.
TEST_F(AppTest, UserCatalogueThatCannotBeWrittenAtExitStaysAndIsTold) {
  const std::string xml = folder + "/xml", path = xml + "/UserLocoImg.wsx";
  const std::string file = Test_UserCatalogue({3, 4});
  ASSERT_EQ(::mkdir(xml.c_str(), 0755), 0);
  const struct Case {
    bool sizeLimit;
    int reason;
  } cases[] = {{false, 1564}, {true, 1702}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sizeLimit ? "file-size limit" : "read-only folder");
    Test_WriteFile(path, file);
    gui::test::Reset();
    Log_ResetState();
    ASSERT_TRUE(Start());
    Turns();
    ASSERT_EQ(Test_UserPictureNames(), (std::vector<std::string>{"Lok 3", "Lok 4"}));
    std::vector<std::string> shown;
    // Loco pictures: the first of the user's rows, Delete, Yes, OK.
    gui::test::StepWhenShown(kLocoImageWindow, [] {
      return gui::IsGadget(kLocoImageDelete) && gui::test::ClickListLine(kLocoImageGrid, 1);
    });
    gui::test::ClickWhenShown(kLocoImageDelete);
    gui::test::StepWhenShown(kMessageWindow, [&] {
      shown.push_back(gui::GetGadgetText(kMessageText));
      return true;
    });
    gui::test::ClickWhenShown(kMessageButton1);
    gui::test::ClickWhenShown(kLocoImageOk);
    gui::PostMenuEvent(0, 11030);
    Turns(40);
    EXPECT_EQ(gui::test::PendingSteps(), 0);
    EXPECT_EQ(Test_UserPictureNames().size(), 1u) << "the picture is deleted";
    gui::test::StepWhenShown(kMessageWindow, [&] {
      shown.push_back(gui::GetGadgetText(kMessageText));
      return true;
    });
    gui::test::ClickWhenShown(kMessageButton1);
    {
      Test_AsOrdinaryUser user;
      std::unique_ptr<Test_FileSizeLimit> limit;
      std::unique_ptr<Test_ReadOnlyFolder> readOnly;
      if (c.sizeLimit) limit = std::make_unique<Test_FileSizeLimit>(long(file.size()) / 4);
      else readOnly = std::make_unique<Test_ReadOnlyFolder>(xml);
      ASSERT_TRUE(c.sizeLimit || readOnly->Active());
      Exit();
    }
    gui::test::ClearSteps();
    EXPECT_EQ(shown, (std::vector<std::string>{"T989", "T1556\r" + path + "\rT" + std::to_string(c.reason)}));
    EXPECT_TRUE(Test_ReadFile(path) == file) << "the old catalogue stays whole";
    EXPECT_EQ(Test_ListFolder(xml), "UserLocoImg.wsx");

    gui::test::Reset();
    Log_ResetState();
    ASSERT_TRUE(Start());
    Turns();
    EXPECT_EQ(Test_UserPictureNames(), (std::vector<std::string>{"Lok 3", "Lok 4"}));
    Exit();
  }
}

}  // namespace
