// Every CV of pages 0, 1 and 3 survives a full refresh followed by a collection,
// whatever byte it holds, for every family.

#include <map>
#include <random>

#include "config/model/sound_slots.h"
#include "config/pages/mapping.h"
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
      const std::vector<std::string> set = CV_Values;
      SetFamily(family);
      Page_GetCVs();
      for (int cv : PageCVs())
        EXPECT_EQ(CV_Values[size_t(cv)], set[size_t(cv)]) << "CV" << cv << " family " << family;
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

// The effects page, every family, with CV83 (its CV62 row for family 2) and the
// second-bank rows; no exceptions.
std::vector<int> EffectsPageCVs() {
  std::vector<int> cvs = {60,  62,  63,  64,  107, 108, 109, 110, 112, 114, 115, 116, 117, 118, 119,
                          120, 133, 137, 138, 139, 152, 190, 191, 192, 351, 352, 353, 355, 378, 379, 394};
  for (int cv = 125; cv <= 132; ++cv) cvs.push_back(cv);
  for (int cv : {159, 160, 195, 196, 197, 198, 199}) cvs.push_back(cv);
  for (int cv = 850; cv <= 864; ++cv) cvs.push_back(cv);
  return cvs;
}

TEST_F(PagesTest, EffectsPageShowThenCollectKeepsEveryValue) {
  std::mt19937 random(11);
  const int bank2[4] = {307, 501, 502, 505};
  for (int family = 0; family < 4; ++family) {
    for (int round = 0; round < 4; ++round) {
      for (int cv : EffectsPageCVs()) CV_SetValue(cv, long(random() % 256));
      CV_SetValue(83, long(random() % 256));
      for (int cv : bank2) CV_Bank2_Values[size_t(cv - kBank2First)] = int(random() % 256);
      const std::vector<std::string> shown = CV_Values;
      SetFamily(family);
      const std::vector<int> shown2 = CV_Bank2_Values;
      Page_GetCVs();
      for (int cv : EffectsPageCVs())
        EXPECT_EQ(CV_Values[size_t(cv)], shown[size_t(cv)]) << "CV" << cv << " family " << family;
      EXPECT_EQ(CV_Values[83], shown[83]) << "family " << family;
      for (int cv : bank2)
        EXPECT_EQ(CV_Bank2_Values[size_t(cv - kBank2First)], shown2[size_t(cv - kBank2First)]) << "CV" << cv;
    }
  }
}

// Values no gadget can show are kept by collection until the user edits them.
TEST_F(PagesTest, EffectsPageKeepsWhatItsRowsCannotShow) {
  const std::pair<int, const char*> kept[] = {{63, "150"}, {115, "123"}, {117, "255"}, {116, "250"},
                                               {109, "64"}, {110, "127"}, {107, "31"},  {125, "48"},
                                               {133, "255"}, {152, "255"}};
  for (int family : {0, 2}) {
    SetFamily(family);
    for (const auto& [cv, value] : kept) Show(cv, value);
    Page_GetCVs();
    for (const auto& [cv, value] : kept) EXPECT_EQ(CV_Values[size_t(cv)], value) << "CV" << cv << " family " << family;
  }
  SetFamily(2);
  Show(850, "200");
  Page_GetCVs();
  EXPECT_EQ(CV_Values[850], "200");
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
      const std::vector<std::string> shown = CV_Values;
      SetFamily(family);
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

// ------------------------------------------------------------ mapping page

namespace {

std::vector<int> MappingCVs() {
  std::vector<int> cvs = {13, 14, 21, 22, 61, 97, 152, 399, 840, 841};
  for (int cv = 33; cv <= 46; ++cv) cvs.push_back(cv);
  for (int cv = 69; cv <= 82; ++cv) cvs.push_back(cv);
  for (int cv = 400; cv <= 512; ++cv)
    if (cv != 429) cvs.push_back(cv);
  for (int cv = 800; cv <= 823; ++cv) cvs.push_back(cv);
  return cvs;
}

TEST_F(PagesTest, MappingShowThenCollectKeepsEveryValue) {
  std::mt19937 random(11);
  for (int family = 0; family < 4; ++family) {
    for (int round = 0; round < 3; ++round) {
      std::map<int, std::string> set;
      for (int cv : MappingCVs()) set[cv] = CV_Values[size_t(cv)] = std::to_string(random() % 256);
      SetFamily(family);
      Page_GetCVs();
      for (const auto& [cv, value] : set)
        EXPECT_EQ(CV_Values[size_t(cv)], value) << "CV" << cv << " family " << family;
    }
  }
}

// A value the page can show, for the collection from the gadgets.
long ShowableValue(int cv, int family, std::mt19937& random) {
  const long any = long(random() % 256);
  if (cv >= 400 && cv <= 428) {
    static const std::vector<long> kKeys = [] {
      std::vector<long> v;
      for (long k = 0; k <= 87; ++k) v.push_back(k);
      for (long k = 101; k <= 187; ++k) v.push_back(k);
      v.push_back(254);
      v.push_back(255);
      return v;
    }();
    return kKeys[random() % kKeys.size()];
  }
  const int block = Mapping_BlockOfCV(cv);
  if (block != 0) {
    const long key = long(random() % 30);
    if (cv == block) return key | (any & 128) | (family == 2 && block < 800 ? (any & 64) : 0);
    if (cv == block + 1) return random() % 5 == 0 ? 255 : key | (any & 0xE0);
    return any & ~16L;
  }
  if (cv == 61) return any % 2 ? 97 : 0;
  if (cv == 97) return any % 29;
  return any;
}

// Values every row can show come back from the gadgets themselves (the set is
// emptied after the refresh, so no value is kept for being unchanged).
TEST_F(PagesTest, MappingCollectionFromTheGadgetsGivesTheShownValues) {
  std::mt19937 random(5);
  for (int family = 0; family < 4; ++family) {
    std::vector<int> cvs;
    for (int cv : MappingCVs()) {
      if (cv == 152 || (cv >= 69 && cv <= 82 && family != 2)) continue;   // other pages read these back
      if (family == 3 && (cv < 33 || cv > 46)) continue;                   // not read back for family 3
      cvs.push_back(cv);
    }
    for (int round = 0; round < 3; ++round) {
      for (int cv : cvs) CV_SetValue(cv, ShowableValue(cv, family, random));
      const std::vector<std::string> shown = CV_Values;
      SetFamily(family);
      for (int cv : cvs) CV_Values[size_t(cv)] = "";
      Page_GetCVs();
      for (int cv : cvs)
        EXPECT_EQ(CV_Values[size_t(cv)], shown[size_t(cv)]) << "CV" << cv << " family " << family;
    }
  }
}

}  // namespace

// ------------------------------------------------------------ sound page
// Every CV of the sound page's first three tabs survives a refresh and a
// collection for families 0 and 1, also values no gadget stands for (key CVs
// above 28, CV313 29..100, CV346/386 bits without a gadget, CV835 above 32).
// Exception: showing limits CV340 and CV375 to 20 in the CV set itself.

namespace {

std::vector<int> SoundCVs() {
  return {133, 154, 158, 266, 267, 268, 269, 270, 271, 272, 273, 274, 275, 276, 277, 278, 279, 280,
          281, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293, 294, 295, 296, 297, 298,
          299, 313, 314, 339, 340, 344, 345, 346, 347, 348, 350, 354, 356, 357, 358, 359, 360, 361,
          362, 363, 364, 365, 366, 367, 368, 369, 370, 371, 372, 373, 374, 375, 376, 380, 381, 382,
          383, 384, 385, 386, 387, 388, 389, 390, 391, 393, 394, 395, 396, 397, 398, 828, 829, 834,
          835, 836};
}

// The slot tabs: function, random, reed and event sounds, pairs, CV307/308,
// 310..312 and the step row, with the default sample list and with a
// project's, in which sample CVs may name no sample.
std::vector<int> SoundSlotCVs() {
  std::vector<int> cvs = {307, 308, 310, 311, 312, 341, 342, 343, 392, 671, 672, 724, 725};
  for (int cv = 315; cv <= 338; ++cv) cvs.push_back(cv);
  for (int cv = 513; cv <= 604; ++cv) cvs.push_back(cv);
  for (int cv = 673; cv <= 699; ++cv) cvs.push_back(cv);
  for (int cv = 726; cv <= 767; ++cv) cvs.push_back(cv);
  return cvs;
}

TEST_F(PagesTest, SoundPageShowThenCollectKeepsEveryValue) {
  std::mt19937 random(13);
  for (int family : {0, 1}) {
    for (int round = 0; round < 4; ++round) {
      for (int cv : SoundCVs()) CV_SetValue(cv, long(random() % 256));
      const std::vector<std::string> set = CV_Values;
      SetFamily(family);
      Page_GetCVs();
      for (int cv : SoundCVs())
        EXPECT_EQ(CV_Values[size_t(cv)], set[size_t(cv)]) << "CV" << cv << " family " << family;
    }
  }
}

TEST_F(PagesTest, SoundSlotTabsShowThenCollectKeepEveryValue) {
  std::mt19937 random(17);
  for (int family : {0, 1}) {
    for (int round = 0; round < 4; ++round) {
      // Rounds 2 and 3: a project's sample list, in which most values name no sample.
      Sound_Init_SampleNames();
      if (round >= 2) {
        std::fill(Sound_SlotSample.begin(), Sound_SlotSample.end(), 0);
        Sound_SampleCount = 20;
        for (int i = 1; i <= 20; ++i) {
          Sound_SampleDisplayNr[size_t(i)] = 7 * i;
          Sound_SlotSample[size_t(7 * i)] = i;
        }
      }
      Sound_Set_SamplesChanged(1);
      for (int cv : SoundSlotCVs()) CV_SetValue(cv, long(random() % 256));
      const std::vector<std::string> set = CV_Values;
      SetFamily(family);
      Page_GetCVs();
      for (int cv : SoundSlotCVs())
        EXPECT_EQ(CV_Values[size_t(cv)], set[size_t(cv)]) << "CV" << cv << " family " << family << " round " << round;
    }
  }
  Sound_Init_SampleNames();
}

// The script switches on the general page: CV837 for families 0 and 1, CV843
// for family 1 (kept as it is for family 0, which has no boxes for it).
TEST_F(PagesTest, ScriptSwitchesShowThenCollectKeepEveryValue) {
  std::mt19937 random(19);
  for (int family : {0, 1}) {
    for (int round = 0; round < 4; ++round) {
      for (int cv : {837, 843}) CV_SetValue(cv, long(random() % 256));
      const std::vector<std::string> shown = CV_Values;
      SetFamily(family);
      Page_GetCVs();
      for (int cv : {837, 843}) EXPECT_EQ(CV_Values[size_t(cv)], shown[size_t(cv)]) << "CV" << cv << " family " << family;
    }
  }
}

}  // namespace
