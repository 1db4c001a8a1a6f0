// Every CV of pages 0 and 1 survives a full refresh followed by a collection,
// whatever byte it holds, for every family. Documented exceptions: a refresh
// itself settles the exclusive bit pairs of CV124, and families other than 1
// collect CV201..204 as 0 (they have no pin functions).

#include <random>

#include "pages_fixture.h"

namespace {

std::vector<int> PageCVs() {
  std::vector<int> cvs = {1,   2,   3,   4,   5,   6,   9,   10,  12,  15,  16,  17,  18,  19,  20,
                          23,  24,  27,  28,  29,  111, 112, 113, 121, 122, 123, 124, 134, 135, 136,
                          140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 153, 154, 155,
                          156, 157, 158, 161, 178, 179, 193, 201, 202, 203, 204, 309, 349, 393, 394,
                          830, 831, 832, 833};
  for (int cv = 49; cv <= 59; ++cv) cvs.push_back(cv);
  for (int cv = 66; cv <= 95; ++cv) cvs.push_back(cv);
  return cvs;
}

TEST_F(PagesTest, ShowThenCollectKeepsEveryValue) {
  std::mt19937 random(7);
  for (int family = 0; family < 4; ++family) {
    for (int round = 0; round < 3; ++round) {
      for (int cv : PageCVs()) CV_SetValue(cv, long(random() % 256));
      SetFamily(family);
      const std::vector<std::string> shown = CV_Values;
      Page_GetCVs();
      for (int cv : PageCVs()) {
        if (family != 1 && family != 3 && cv >= 201 && cv <= 204) {
          EXPECT_EQ(CV_Values[size_t(cv)], "0") << "CV" << cv;
          continue;
        }
        EXPECT_EQ(CV_Values[size_t(cv)], shown[size_t(cv)]) << "CV" << cv << " family " << family;
      }
    }
  }
}

TEST_F(PagesTest, TypingWithoutLeavingIsCollected) {
  SetFamily(1);   // the lock fields of CV15/CV16 are shown for this family only
  ShowPage(0);
  Show(15, "5");
  ASSERT_TRUE(gui::test::ReplaceText(150, "77"));
  Page_GetCVs();
  EXPECT_EQ(CV_Values[15], "77");
  ShowPage(1, 0);
  Show(2, "0");
  EXPECT_EQ(gui::GetGadgetState(20), 1) << "the slider starts at 1";
  ASSERT_TRUE(gui::test::DragTrackBar(20, 40));
  gui::ClearEvents();
  Page_GetCVs();
  EXPECT_EQ(CV_Value(2), gui::GetGadgetState(20));
}

}  // namespace

// ------------------------------------------------------------ servo page
// CV161, CV162..189 and the second-bank servo CVs CV262..277, 281..284: every
// byte survives a refresh and a collection in every family, also the values no
// gadget stands for (CV185 above 3, CV161 bits 4..7, function codes without an
// entry, key bits above 28 in the mode CVs).

namespace {

std::vector<int> ServoCVs() {
  std::vector<int> cvs;
  for (int cv = 161; cv <= 189; ++cv)
    if (cv != 180) cvs.push_back(cv);
  return cvs;
}

std::vector<int> ServoBank2CVs() {
  std::vector<int> cvs;
  for (int cv = 262; cv <= 277; ++cv) cvs.push_back(cv);
  for (int cv = 281; cv <= 284; ++cv) cvs.push_back(cv);
  return cvs;
}

TEST_F(PagesTest, ServoPageShowThenCollectKeepsEveryValue) {
  std::mt19937 random(11);
  for (int family = 0; family < 4; ++family) {
    for (int round = 0; round < 3; ++round) {
      for (int cv : ServoCVs()) CV_SetValue(cv, long(random() % 256));
      for (int cv : ServoBank2CVs()) CV_Bank2_Values[size_t(cv - kBank2First)] = int(random() % 256);
      SetFamily(family);
      const std::vector<std::string> shown = CV_Values;
      const std::vector<int> shown2 = CV_Bank2_Values;
      Page_GetCVs();
      for (int cv : ServoCVs())
        EXPECT_EQ(CV_Values[size_t(cv)], shown[size_t(cv)]) << "CV" << cv << " family " << family;
      for (int cv : ServoBank2CVs())
        EXPECT_EQ(CV_Bank2_Values[size_t(cv - kBank2First)], shown2[size_t(cv - kBank2First)])
            << "second-bank CV" << cv << " family " << family;
    }
  }
}

}  // namespace
