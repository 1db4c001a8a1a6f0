// The vehicle-information tab: names shown everywhere, modified flags, collection.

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
