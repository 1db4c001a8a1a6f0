// Every value field of every page and family: a 0 typed and left goes to the decoder, and the
// collection a save makes afterwards keeps what the decoder was sent, whatever range the
// slider or spin beside the field has.

#include <set>

#include "gui/layout_query.h"
#include "pages_fixture.h"
#include "sim/vk40_sim.h"

namespace {

struct TypedZeroClock {
  TypedZeroClock() { FakeClock::Install(); }
  ~TypedZeroClock() { FakeClock::Remove(); }
};

TEST_F(PagesTest, ATypedZeroIsSavedAsTheDecoderWasSentIt) {
  const TypedZeroClock clock;
  int tried = 0;
  for (int family = 0; family < 4; ++family) {
    for (int page = 0; page < 6; ++page) {
      const int tabs = std::max(1, gui::CountGadgetItems(11811 + page));
      for (int tab = 0; tab < tabs; ++tab) {
        // Each tab from the family's defaults and a fresh decoder.
        if (fake_) FakeStation::Remove();
        FakeStation& fake = Online();
        CV_LastWritten.assign(CV_LastWritten.size(), kCvUnknown);   // nothing known of it
        Decoder_Typ = family;
        CV_Set_Defaults();
        SetFamily(family);
        ShowPage(page, tab);
        for (int field : gui::test::GadgetsOfWindow(kPagesWindow)) {
          const int kind = gui::GadgetKind(field);
          if ((kind != gui::KindString && kind != gui::KindSpin) || !gui::IsGadgetVisible(field) ||
              gui::IsGadgetDisabled(field))
            continue;
          if (gui::GetGadgetText(field) == "0") Enter(field, "1");   // a 0 typed over a 0 sends nothing
          fake.log.clear();
          Enter(field, "0");
          std::set<int> sent;
          for (const auto& [cv, value] : Writes()) sent.insert(cv);
          if (sent.empty()) continue;
          ++tried;
          Page_GetCVs();
          for (int cv : sent)
            EXPECT_EQ(CV_Values[size_t(cv)], std::to_string(fake.cv[cv]))
                << "family " << family << ", page " << page << " tab " << tab << ", field " << field << ": CV"
                << cv;
        }
      }
    }
  }
  EXPECT_GT(tried, 100);
}

}  // namespace
