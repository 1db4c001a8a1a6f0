// The vehicle-information tab: names shown everywhere, modified flags, collection.

#include "config/pages/vehicle_picture.h"
#include "pages_fixture.h"

namespace {

TEST_F(PagesTest, KeyRenamedOnTheVehicleTabShowsInEveryKeyCombo) {
  ShowPage(0, 3);
  EXPECT_EQ(gui::GetGadgetText(kVehicleKeyCaption + 2), "T12732");
  EXPECT_EQ(VehicleInfo_KeysModified(), 0);
  Show(155, "2");   // F2 chosen in combo 1550
  Enter(kVehicleKeyField + 2, "Horn");
  EXPECT_EQ(VehicleInfo_KeysModified(), 1);
  for (int combo : {1550, 1560, 1570}) EXPECT_EQ(gui::GetGadgetItemText(combo, 3), "T12732 - Horn") << combo;
  EXPECT_EQ(gui::GetGadgetItemText(3090, 2), "T12732 - Horn") << "the driving page's combo starts at F1";
  EXPECT_EQ(gui::GetGadgetState(1550), 3) << "the selection stays";
  EXPECT_EQ(CV_Values[155], "2");
}

TEST_F(PagesTest, NamesAndDescriptionAreCollectedForEveryFamily) {
  SetFamily(3);
  VehicleInfo_SetOutputName(3, "Cab light", 0);
  Refresh();
  ShowPage(0, 3);
  EXPECT_EQ(gui::GetGadgetText(kVehicleOutputField + 3), "Cab light");
  gui::SetGadgetText(kVehicleOutputField + 4, "Smoke");
  CanvasEdit_SetText(kVehicleDescription, "Line 1<NL>Line 2");
  Page_GetCVs();
  EXPECT_EQ(FunctionOverview_GetOutputName(4, 1), "Smoke");
  EXPECT_EQ(VehicleInfo_OutputsModified(), 1);
  EXPECT_EQ(VehicleInfo_Description(1), "Line 1<NL>Line 2");
  EXPECT_EQ(VehicleInfo_DescriptionModified(), 1);
}

}  // namespace

namespace {

// A key combo made after a refill shows the names of its making; the next
// refill renews it, also when the names are back to what that refill wrote.
TEST_F(PagesTest, ARefillRenewsAKeyComboMadeSinceTheLastOne) {
  Gui_RefillNameCombos();
  FunctionOverview_SetKeyName(2, "Horn", 1);
  gui::OpenGadgetList(kKonfigPanel, 0);
  Page_Create_KeyComboRow(999, 5, 5);
  gui::CloseGadgetList();
  ASSERT_EQ(gui::GetGadgetItemText(9990, 2), "T12732 - Horn");
  FunctionOverview_SetKeyName(2, "", 1);
  Gui_RefillNameCombos();
  EXPECT_EQ(gui::GetGadgetItemText(9990, 2), "T12732");
  EXPECT_EQ(gui::GetGadgetItemText(1550, 3), "T12732");
}

// Every full refresh shows the vehicle's picture as it is now; one that did not
// change it keeps the image shown.
TEST_F(PagesTest, ARefreshShowsTheVehiclePictureAsItIsNow) {
  auto picture = [](uint32_t colour) {
    PixelImage p;
    p.width = kPictureWidth;
    p.height = kPictureHeight;
    p.argb.assign(size_t(p.width) * size_t(p.height), colour);
    return p;
  };
  auto shownColour = [] {
    std::vector<uint32_t> pixels;
    if (!gui::GetImagePixels(gui::GetGadgetState(kPictureGadget), &pixels) || pixels.empty()) return 0u;
    return pixels[pixels.size() / 2] & 0xFFFFFFu;
  };
  ShowPage(0, 3);
  VehicleInfo_SetPicture(picture(0xFFFF0000));
  Set_Gadgetes(0);
  EXPECT_EQ(shownColour(), 0xFF0000u);
  const int image = gui::GetGadgetState(kPictureGadget);
  Set_Gadgetes(0);
  EXPECT_EQ(gui::GetGadgetState(kPictureGadget), image);
  VehicleInfo_SetPicture(picture(0xFF0000FF));
  Set_Gadgetes(0);
  EXPECT_EQ(shownColour(), 0x0000FFu);
}

}  // namespace
