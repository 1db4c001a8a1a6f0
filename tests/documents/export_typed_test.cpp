// The data report and the CSV export with the CV list shown: what the user
// typed into its fields is collected once and reaches the file; the export
// leaves the list as it is (the cab's address is taken only when the list is
// left, with its question).

#include "support/test_paths.h"
#include "config/pages/cvlist_fixture.h"

#include <functional>

#include "documents/documents.h"
#include "support/temp_folder.h"

namespace {

class ExportTypedTest : public CVListTest {};

TEST_F(ExportTypedTest, AValueTypedInTheListReachesTheFileAndTheListStaysAsItIs) {
  const std::string folder = Test_MakeTempFolder();
  const struct {
    const char* name;
    std::function<void(const std::string&)> write;
    std::vector<std::string> lines;
  } cases[] = {
      {"report CSV", [](const std::string& p) { PDF_Export_Data(0, p); }, {"CV1;7", "CV5;42", "CV262;77"}},
      {"CSV export", [](const std::string& p) { WPR_Export_CSV(p); }, {"1;7;", "5;42;"}},
  };
  for (const auto& c : cases) {
    Build(1);
    const long address = Loco_State.address;
    const long entryAddress = CVList_EntryAddress;
    TypeInto(Field(1), "7");
    TypeInto(Field(5), "42");
    TypeInto(Bank2Field(262), "77");
    const std::string path = folder + "/" + c.name + ".csv";
    c.write(path);
    const std::string text = Test_ReadFile(path);
    for (const std::string& line : c.lines) EXPECT_NE(text.find("\n" + line), std::string::npos) << c.name << ": " << line;
    EXPECT_EQ(CV_Values[5], "42") << c.name;
    EXPECT_EQ(CV_Bank2_Values[262 - kBank2First], 77) << c.name;
    EXPECT_EQ(Loco_State.address, address) << c.name << ": the cab keeps its loco";
    EXPECT_EQ(CVList_EntryAddress, entryAddress) << c.name << ": leaving the list still asks about the address";
  }
}

}  // namespace
