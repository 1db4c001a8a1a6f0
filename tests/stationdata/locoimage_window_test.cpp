// The loco-image window and its dialogs, driven as a user does: sorting by a
// column title, editing the entry of the current row, a new entry from a picture
// file, choose mode, export into a folder and import after the preview.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "base/app_state.h"
#include "base/settings.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "platform/drives.h"
#include "stationdata/catalogue_files.h"
#include "stationdata/locoimage_window.h"
#include "stationdata/loco_objects.h"
#include "stationdata/wsc_codec.h"
#include "support/temp_folder.h"

namespace {

std::string Shot(const std::string& name) { return std::string(WVT_PICTURE_DIR) + "/vk40_" + name + ".png"; }

struct Shipped {
  Shipped() {
    Station_TestReset();
    Test_AnswerMessages(true);
    App_State.program_folder = std::string(WVT_BUILD_DIR) + "/";
    Settings.vk40_use = 1;
    Settings.vk40_lpic_wexa = 1;
    VK40_LoadXML();
    VK40_UserFile = VK40_UserFileState::NotTried;  // nothing is written into the build folder
    Countries.push_back({276, "Deutschland", "DE", "DEU"});
    CountryCount = int(Countries.size());
  }
  ~Shipped() {
    Test_AnswerMessages(false);
    gui::test::Reset();
    Drives_SetTestRoots({});
    VK40_Catalogues_Reset();
  }
};

void Step(int window, std::function<bool()> f) { gui::test::StepWhenShown(window, f); }

// A user's own entry that sorts first by name.
void AppendMine() {
  VK40_LocoImage mine;
  mine.Num = 50;
  mine.Name = "AAA eigene";
  mine.user = 1;
  mine.image_large = Image_Filled(279, 92, 0x808000);
  mine.image_small = Image_Filled(150, 50, 0x808000);
  VK40_LocoImage_Append(mine);
}

TEST(LocoImageWindow, SortedRowsStillFindTheirEntries) {
  Shipped s;
  AppendMine();
  std::vector<std::string> seen;
  Step(kLocoImageWindow, [&] {
    if (!gui::IsGadget(kLocoImageDelete)) return false;
    gui::test::GrabWindow(kLocoImageWindow, Shot("locoimage_manage"));
    seen.push_back(gui::IsGadgetDisabled(kLocoImageDelete) ? "maker" : "user");
    return gui::test::ClickGridHeader(kLocoImageGrid, 1);  // by name: "AAA eigene" first... after the blank entry
  });
  Step(kLocoImageWindow, [&] {
    seen.push_back(gui::GetGadgetItemText(kLocoImageGrid, 1, 1));
    return gui::test::ClickListLine(kLocoImageGrid, 1);
  });
  Step(kLocoImageWindow, [&] {
    seen.push_back(gui::IsGadgetDisabled(kLocoImageDelete) ? "maker" : "user");
    seen.push_back(std::to_string(VK40_LocoImages[size_t(VK40_LocoImage_CurrentIndex())].Num));
    return gui::test::ClickGridHeader(kLocoImageGrid, 6) && gui::test::ClickGridHeader(kLocoImageGrid, 6);
  });
  Step(kLocoImageWindow, [&] {
    seen.push_back(gui::GetGadgetItemText(kLocoImageGrid, 0, 6));
    return gui::test::Click(kLocoImageOk);
  });
  VK40_LocoImage_Manager();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], "maker");
  EXPECT_EQ(seen[1], "AAA eigene");
  EXPECT_EQ(seen[2], "user");
  EXPECT_EQ(seen[3], "50");
  EXPECT_EQ(seen[4], "50");  // numbers descending on the second click
}

// Deleting the user's own entry asks first, in the program's own message box (its title is
// the program's, as every other box's), and Yes deletes it.
TEST(LocoImageWindow, DeleteAsksInTheProgramsOwnBox) {
  Shipped s;
  AppendMine();
  const size_t before = VK40_LocoImages.size();
  Test_LastMessage.clear();
  Step(kLocoImageWindow, [&] {
    if (!gui::IsGadget(kLocoImageDelete)) return false;
    return gui::test::ClickGridHeader(kLocoImageGrid, 1);   // by name: "AAA eigene" after the blank entry
  });
  Step(kLocoImageWindow, [&] { return gui::test::ClickListLine(kLocoImageGrid, 1); });
  Step(kLocoImageWindow, [&] { return gui::test::Click(kLocoImageDelete); });
  Step(kLocoImageWindow, [&] {
    if (gui::IsWindow(kMessageWindow)) return false;   // until the question is answered
    return gui::test::Click(kLocoImageOk);
  });
  VK40_LocoImage_Manager();
  EXPECT_EQ(Test_LastMessage, "T989");
  EXPECT_EQ(VK40_LocoImages.size(), before - 1);
}

TEST(LocoImageWindow, ChooseModeGivesTheObjectTheEntry) {
  Shipped s;
  VK40_LocoObject o;
  o.fzpi = 3;
  Step(kLocoImageWindow, [&] {
    if (!gui::IsGadget(kLocoImageCancel)) return false;
    gui::test::GrabWindow(kLocoImageWindow, Shot("locoimage_choose"));
    return gui::test::Click(kLocoImageOk);
  });
  EXPECT_EQ(VK40_LocoImage_Window(1, o), 1);
  EXPECT_EQ(o.fzpi, 3);
  EXPECT_EQ(o.trac, 2);  // "E"
  EXPECT_EQ(o.fzna, VK40_LocoImages[3].Name);
}

TEST(LocoImageWindow, NewEntryFromAPictureFile) {
  Shipped s;
  const std::string folder = Test_MakeTempFolder() + "/";
  // A backslash is part of a file's name here; the catalogue keeps it as "_", since its names
  // part folders with a backslash.
  Test_WriteFile(folder + "mei\\ne.png.bmp", Image_EncodeBmp24(Image_Filled(300, 100, 0x0000FF)));
  Settings.vk40_lpic_opt = 2;
  VK40_LocoImage later;
  later.Num = 20;
  VK40_LocoImage_Append(later);
  Step(kLocoImageWindow, [&] { return gui::IsGadget(kLocoImageNew) && gui::test::Click(kLocoImageNew); });
  Step(kEntryWindow, [&] {
    if (!gui::IsGadget(kEntryOk)) return false;
    gui::test::QueueRequesterAnswer(0, folder + "mei\\ne.png.bmp");
    return gui::test::Click(kEntryChoose);
  });
  Step(kEntryWindow, [&] {
    if (gui::GetGadgetText(kEntryFile) != "mei_ne.png.2.bmp") return false;
    gui::test::ReplaceText(kEntryName, "Meine Lok");
    gui::test::ReplaceText(kEntryNum, "0");
    return gui::test::Click(kEntryOk);  // number 0: refused, the editor stays
  });
  Step(kEntryWindow, [&] {
    if (Test_LastMessage.find("T990") == std::string::npos || gui::IsWindow(kMessageWindow)) return false;
    gui::test::ReplaceText(kEntryNum, "7");
    gui::test::ChooseComboEntry(kEntryCountry, int(Countries.size()) - 1);
    gui::test::GrabWindow(kEntryWindow, Shot("locoimage_editor"));
    return gui::test::Click(kEntryOk);
  });
  Step(kLocoImageWindow, [&] {
    if (gui::IsWindow(kEntryWindow)) return false;
    return gui::test::Click(kLocoImageOk);
  });
  VK40_LocoImage_Manager();
  ASSERT_EQ(VK40_LocoImages[7].Num, 7);  // before the first number above it
  const VK40_LocoImage& e = VK40_LocoImages[7];
  EXPECT_EQ(e.Name, "Meine Lok");
  EXPECT_EQ(e.user, 1);
  EXPECT_EQ(e.Country, "DE");
  EXPECT_EQ(e.File150x50, "mei_ne.png.1.bmp");
  EXPECT_EQ(e.image_large.get().argb[0], 0xFF000000u);              // placed right: the black frame at the left
  EXPECT_EQ(e.image_large.get().argb[278] & 0xFFFFFF, 0x0000FFu);
}

TEST(LocoImageWindow, ExportToAFolderAndImportItBack) {
  Shipped s;
  const std::string drive = Test_MakeTempFolder() + "/";
  Drives_SetTestRoots({drive});
  Settings.vk40_export_opt = 0;
  Step(kLocoImageWindow, [&] { return gui::IsGadget(kLocoImageExport) && gui::test::Click(kLocoImageExport); });
  Step(kEntryWindow, [&] {
    if (!gui::IsGadget(12569)) return false;
    gui::test::GrabWindow(kEntryWindow, Shot("locoimage_export"));
    return gui::test::Click(kEntryOk);
  });
  const size_t before = VK40_LocoImages.size();
  size_t afterCancel = 0;
  int previewRows = 0;
  // The preview first ends with Cancel, then with OK.
  for (const int button : {kEntryCancel, kEntryOk}) {
    Step(kLocoImageWindow, [&] {
      if (gui::IsWindow(kEntryWindow) || gui::IsWindow(kMessageWindow)) return false;
      afterCancel = VK40_LocoImages.size();
      gui::test::QueueRequesterAnswer(0, drive + "Vantor Lokbilder.wsc");
      return gui::test::Click(kLocoImageImport);
    });
    Step(kEntryWindow, [&, button] {
      if (!gui::IsGadget(12579)) return false;
      previewRows = gui::CountGadgetItems(12579);
      if (button == kEntryOk) gui::test::GrabWindow(kEntryWindow, Shot("locoimage_import"));
      return gui::test::Click(button);
    });
  }
  Step(kLocoImageWindow, [&] {
    if (gui::IsWindow(kEntryWindow)) return false;
    return gui::test::Click(kLocoImageOk);
  });
  VK40_LocoImage_Manager();
  EXPECT_NE(Test_LastMessage.find("T978"), std::string::npos);
  EXPECT_EQ(previewRows, int(before) - 1);
  EXPECT_EQ(afterCancel, before);  // Cancel added nothing
  EXPECT_TRUE(Test_PathExists(drive + "Vantor Lokbilder.wsc"));
  ASSERT_EQ(VK40_LocoImages.size(), before * 2 - 1);
  EXPECT_EQ(VK40_LocoImages.back().user, 1);
  EXPECT_GT(VK40_LocoImages.back().Num, 6);  // renumbered
  EXPECT_EQ(Settings.vk40_export_path, drive);
}

// A fresh folder that the export dialog offers, with every entry to be exported.
std::string ExportFolderChosen() {
  const std::string folder = Test_MakeTempFolder() + "/";
  Settings.vk40_export_opt = 0;
  Settings.vk40_export_opt_path = 1;
  Settings.vk40_export_path2 = folder;
  return folder;
}

// The list is written in the station's code page: before an export, the texts it cannot hold
// are named with what the list will hold (a blank for a character it lacks), the names of
// the picture files too, each under a name of its own (a number added where two entries would
// share one). "No" keeps the dialog and writes nothing; "Yes" exports them as listed, the files
// named as the list names them, so the list imports with its pictures.
TEST(LocoImageWindow, ExportNamesTheTextsTheListCannotHold) {
  Shipped s;
  const std::string folder = ExportFolderChosen();
  ASSERT_GT(VK40_LocoImages.size(), 1u);
  VK40_LocoImage& entry = VK40_LocoImages[1];
  entry.Name = "\u0141o\u015B 1";        // Łoś 1
  entry.Company = "\u017DSR \u00D6BB";   // ŽSR ÖBB: Ö is in the code page
  entry.File150x50 = "bild \u00E4\u0142.1.png";   // bild äł
  entry.File279x92 = "bild \u00E4\u0142.2.png";
  // A second entry whose pictures were chosen under the same name in another folder.
  ASSERT_GT(VK40_LocoImages.size(), 2u);
  VK40_LocoImages[2].File150x50 = entry.File150x50;
  VK40_LocoImages[2].File279x92 = entry.File279x92;
  const int num = entry.Num;
  const std::string id = " (ID " + std::to_string(num) + ")", id2 = " (ID " + std::to_string(VK40_LocoImages[2].Num) + ")";
  std::vector<std::string> asked;
  bool writtenBeforeYes = true;
  Step(kLocoImageWindow, [&] { return gui::IsGadget(kLocoImageExport) && gui::test::Click(kLocoImageExport); });
  for (const int answer : {kMessageButton2, kMessageButton1}) {
    Step(kEntryWindow, [&] { return gui::IsGadget(12569) && !gui::IsWindow(kMessageWindow) && gui::test::Click(kEntryOk); });
    Step(kMessageWindow, [&, answer] {
      asked.push_back(gui::GetGadgetText(kMessageText));
      if (answer == kMessageButton2) gui::test::GrabWindow(kMessageWindow, Shot("locoimage_export_not_held"));
      if (answer == kMessageButton1) writtenBeforeYes = Test_ListFolder(folder) != "";
      return gui::test::Click(answer);
    });
  }
  Step(kLocoImageWindow, [&] {
    return !gui::IsWindow(kEntryWindow) && !gui::IsWindow(kMessageWindow) && gui::test::Click(kLocoImageOk);
  });
  VK40_LocoImage_Manager();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], asked[1]);
  EXPECT_EQ(asked[0], "T1823\r\rT149" + id + ": \"\u0141o\u015B 1\" \u2192 \" o  1\"\rT998" + id +
                          ": \"\u017DSR \u00D6BB\" \u2192 \" SR \u00D6BB\"\rT1773" + id +
                          ": \"bild \u00E4\u0142.1.bmp\" \u2192 \"bild \u00E4 .1.bmp\"\rT1773" + id +
                          ": \"bild \u00E4\u0142.2.bmp\" \u2192 \"bild \u00E4 .2.bmp\"\rT1773" + id2 +
                          ": \"bild \u00E4\u0142.1.bmp\" \u2192 \"bild \u00E4 .1_2.bmp\"\rT1773" + id2 +
                          ": \"bild \u00E4\u0142.2.bmp\" \u2192 \"bild \u00E4 .2_2.bmp\"\r\rT1824");
  EXPECT_FALSE(writtenBeforeYes) << "No wrote the list";
  EXPECT_EQ(Test_LastMessage, "T1141");
  const std::string list = Test_ReadFile(folder + "Vantor Lokbilder.wsc");
  EXPECT_NE(list.find("Name= o  1\r\n"), std::string::npos);
  EXPECT_NE(list.find("Company= SR \x99" "BB\r\n"), std::string::npos);   // Ö in code page 850
  EXPECT_NE(list.find("File=2|bild \x84 .2.bmp\r\n"), std::string::npos);   // ä in code page 850
  EXPECT_TRUE(Test_PathExists(folder + "bild \u00E4 .1.bmp"));
  EXPECT_TRUE(Test_PathExists(folder + "bild \u00E4 .2.bmp"));
  EXPECT_TRUE(Test_PathExists(folder + "bild \u00E4 .2_2.bmp"));
  // Read back, the entry finds its picture beside the list.
  std::vector<VK40_WscRow> rows = VK40_WscParse(list);
  VK40_WscPictures pictures(folder);
  bool found = false;
  for (VK40_WscRow& row : rows) {
    if (row.record.Num != num) continue;
    found = true;
    pictures.Load(row);
    EXPECT_NE(row.status, 2) << row.status_text;
    EXPECT_EQ(row.record.File279x92, "bild \u00E4 .2.bmp");
  }
  EXPECT_TRUE(found);
}

// Files of the chosen folder that the export would replace (the list, a picture) are named in
// the question before anything is written; "No" leaves them as they are.
TEST(LocoImageWindow, ExportNamesTheFilesItWouldReplace) {
  Shipped s;
  const std::string folder = ExportFolderChosen();
  ASSERT_GT(VK40_LocoImages.size(), 1u);
  VK40_LocoImage& entry = VK40_LocoImages[1];
  entry.File150x50 = "eins.1.png";
  entry.File279x92 = "eins.2.png";
  const std::string id = " (ID " + std::to_string(entry.Num) + ")";
  Test_WriteFile(folder + "Vantor Lokbilder.wsc", "another export");
  Test_WriteFile(folder + "eins.2.bmp", "another picture");
  std::string asked;
  Step(kLocoImageWindow, [&] { return gui::IsGadget(kLocoImageExport) && gui::test::Click(kLocoImageExport); });
  Step(kEntryWindow, [&] { return gui::IsGadget(12569) && gui::test::Click(kEntryOk); });
  Step(kMessageWindow, [&] {
    asked = gui::GetGadgetText(kMessageText);
    return gui::test::Click(kMessageButton2);
  });
  Step(kEntryWindow, [&] { return !gui::IsWindow(kMessageWindow) && gui::test::Click(kEntryCancel); });
  Step(kLocoImageWindow, [&] {
    return !gui::IsWindow(kEntryWindow) && gui::test::Click(kLocoImageOk);
  });
  VK40_LocoImage_Manager();
  // Each line shows the end of a long name, as every change of the question is shown.
  EXPECT_EQ(asked, "T1823\r\rT974: \"\u2026okbilder.wsc\" \u2192 \"\u2026okbilder.wsc (T1558)\"\rT1773" + id +
                       ": \"eins.2.bmp\" \u2192 \"eins.2.bmp (T1558)\"\r\rT1824");
  EXPECT_EQ(Test_ListFolder(folder), "Vantor Lokbilder.wsc eins.2.bmp");
  EXPECT_EQ(Test_ReadFile(folder + "eins.2.bmp"), "another picture");
}

TEST(LocoImageWindow, ImportOfAListLongerThanACatalogueNumbersSaysSo) {
  Shipped s;
  const std::string folder = Test_MakeTempFolder() + "/";
  Test_WriteFile(folder + "lok.bmp", Image_EncodeBmp24(Image_Filled(279, 92, 0x3366CC)));
  std::string list;
  for (size_t i = 0; i <= kVK40WscMaxRows; ++i)
    list += "[Image]\r\nId=" + std::to_string(i + 1) + "\r\nName=Lok " + std::to_string(i + 1) +
            "\r\nFile=2|lok.bmp\r\n[/Image]\r\n";
  Test_WriteFile(folder + "lang.wsc", list);
  const size_t before = VK40_LocoImages.size();
  int previewRows = 0, parent = -1;
  // The file requester as a user sees it, answered by typing the name.
  gui::test::OpenRequesters(true);
  Step(kLocoImageWindow, [&] { return gui::test::Click(kLocoImageImport); });
  gui::test::StepWhenRequesterShown([&] { return gui::test::TypeAndReturnInRequester(folder + "lang.wsc"); });
  Step(kEntryWindow, [&] {
    if (!gui::IsGadget(12579) || Test_LastMessage.empty() || gui::IsWindow(kMessageWindow)) return false;
    previewRows = gui::CountGadgetItems(12579);
    parent = gui::test::TransientParent(kEntryWindow);
    gui::test::GrabWindow(kEntryWindow, Shot("locoimage_import_long"));
    return gui::test::Click(kEntryCancel);
  });
  Step(kLocoImageWindow, [&] {
    if (gui::IsWindow(kEntryWindow)) return false;
    return gui::test::Click(kLocoImageOk);
  });
  VK40_LocoImage_Manager();
  EXPECT_EQ(Test_LastMessage, "T1882");
  EXPECT_EQ(previewRows, int(kVK40WscMaxRows));
  EXPECT_EQ(parent, kLocoImageWindow) << "the preview belongs to the window it was asked from";
  EXPECT_EQ(VK40_LocoImages.size(), before);
}

// A list that cannot be read -- a FIFO, a folder or a device under its name, an
// empty file -- opens no import window: the message says so and the catalogue
// stays. The FIFO is never opened (it would hold the program until a writer came).
TEST(LocoImageWindow, AListThatCannotBeReadIsRefusedUnopened) {
  Shipped s;
  const std::string folder = Test_MakeTempFolder() + "/";
  Test_FifoWatch fifo(folder + "fifo.wsc");
  ::mkdir((folder + "folder.wsc").c_str(), 0755);
  ASSERT_EQ(::symlink("/dev/zero", (folder + "device.wsc").c_str()), 0);
  Test_WriteFile(folder + "empty.wsc", "");
  const size_t before = VK40_LocoImages.size();
  const struct {
    const char* name;
    const char* reason;   // the text of why, below the file's path
  } lists[] = {{"fifo.wsc", "T1701"}, {"folder.wsc", "T1700"}, {"device.wsc", "T1701"}, {"empty.wsc", "T1703"}};
  for (const auto& list : lists) {
    const std::string name = list.name;
    Test_LastMessage.clear();
    bool importWindow = false;
    Step(kLocoImageWindow, [&] {
      gui::test::QueueRequesterAnswer(0, folder + name);
      return gui::test::Click(kLocoImageImport);
    });
    Step(kLocoImageWindow, [&] {
      if (Test_LastMessage.empty() && !gui::IsWindow(kEntryWindow)) return false;
      importWindow = gui::IsWindow(kEntryWindow);
      if (importWindow) return gui::test::Click(kEntryCancel);
      return true;
    });
    // The message is answered first: a user clicks OK once it is gone.
    Step(kLocoImageWindow, [&] {
      return !gui::IsWindow(kEntryWindow) && !gui::IsWindow(kMessageWindow) && gui::test::Click(kLocoImageOk);
    });
    VK40_LocoImage_Manager();
    EXPECT_EQ(Test_LastMessage, "T668\r" + folder + name + "\r" + list.reason) << name;
    EXPECT_FALSE(importWindow) << name;
    EXPECT_EQ(VK40_LocoImages.size(), before) << name;
  }
  EXPECT_FALSE(fifo.ReaderCame());
}

}  // namespace
