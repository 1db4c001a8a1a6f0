// Update collections and the maker's version file: the readers, and the download
// of a collection from a local web server.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "base/settings.h"
#include "platform/atomic_file.h"
#include "sim/http_sim.h"
#include "station/core/link_rules.h"
#include "station/core/system.h"
#include "support/temp_folder.h"
#include "update/update_files.h"
#include "update_fixture.h"

namespace {

// Joins the seven tab-separated fields of one collection entry: id, position, size, name, major,
// minor, kind. For example, Entry(1, 1, 4, "head", 1, 0, "2") gives "1\t1\t4\thead\t1\t0\t2". The
// kind is passed as text so that the tests can hand it damaged digits.
std::string Entry(int id, long position, long size, const std::string& name, int major, int minor, const std::string& kind) {
  return std::to_string(id) + "\t" + std::to_string(position) + "\t" + std::to_string(size) + "\t" + name + "\t" +
         std::to_string(major) + "\t" + std::to_string(minor) + "\t" + kind;
}

TEST(UpdateCollection, EntriesAfterJunkUpToTheColon) {
  UpdateCollection c;
  std::string why;
  // Junk bytes without a semicolon are passed as MakeWsu's last argument. The table must still be
  // found and read.
  const std::string wsu = MakeWsu({{3, "VK 3", 3, 5, 2, ItemData(1, 3, 64)},
                                   {5, "VK 5", 3, 12, 1, ItemData(2, 5, 32)},
                                   {208, "VS 2MB", 1, 0, 2, ItemData(3, 208, 128)}},
                                  "\x01\x02 anything but a semicolon");
  ASSERT_TRUE(Update_ParseWSU(wsu, &c, &why)) << why;
  ASSERT_EQ(c.items.size(), 3u);
  EXPECT_EQ(c.items[0].id, 3);
  // The expected numbers follow MakeWsu's layout. The first item sits at 2048 and takes 66 bytes
  // for the 64 asked of ItemData, and the second follows straight after at 2048 + 66.
  EXPECT_EQ(c.items[0].offset, 2048);
  EXPECT_EQ(c.items[0].size, 66);
  EXPECT_EQ(c.items[1].offset, 2048 + 66);
  EXPECT_EQ(c.items[2].name, "VS 2MB");
  EXPECT_EQ(c.items[1].kind, 1);
  // The minor number is shown with two digits: minor 5 gives "3.05" and minor 12 gives "3.12".
  EXPECT_EQ(Update_VersionText(c.items[0]), "3.05");
  EXPECT_EQ(Update_VersionText(c.items[1]), "3.12");
  // The collection keeps the whole input, not only the table.
  EXPECT_EQ(c.data, wsu);
}

TEST(UpdateCollection, KindRunningToTheEndStillCounts) {
  UpdateCollection c;
  std::string why;
  const std::string wsu = "DF\t3;" + Entry(1, 1, 4, "head", 1, 0, "2");
  ASSERT_TRUE(Update_ParseWSU(wsu, &c, &why)) << why;
  ASSERT_EQ(c.items.size(), 1u);
  EXPECT_EQ(c.items[0].kind, 2);
  // Without any entry: a collection with no items.
  ASSERT_TRUE(Update_ParseWSU("DF\t3 nothing", &c, &why));
  EXPECT_TRUE(c.items.empty());
  // Blanks around a number are no damage.
  ASSERT_TRUE(Update_ParseWSU("DF\t3; 1 \t1\t 4\thead\t1\t0\t2 ", &c, &why)) << why;
  EXPECT_EQ(c.items[0].size, 4);
}

// Each case must both fail and leave the output's items empty, so a partly read table is never
// kept.
TEST(UpdateCollection, Refusals) {
  const std::string head = "DF\t3;";
  const struct {
    std::string bytes;
    const char* why;
  } cases[] = {
      {"", "empty"},
      {"DF\t", "short header"},
      {"DX\t3;", "wrong header"},
      {"df\t3;", "lower case"},
      {head + Entry(1, 0, 4, "n", 1, 0, "2") + ":" + std::string(10, 'x'), "position 0"},
      {head + Entry(1, -5, 4, "n", 1, 0, "2") + ":" + std::string(10, 'x'), "negative offset"},
      {head + Entry(1, 1, 2, "n", 1, 0, "2") + ":" + std::string(10, 'x'), "size below 3"},
      {head + Entry(1, 1, 40, "n", 1, 0, "2") + ":", "beyond the data"},
      {head + Entry(1, 1, 4294967300L, "n", 1, 0, "2") + ":", "size out of range"},
      // A number field is one number as a whole, never the digits before a damage.
      {head + "1\t1\t19x002\tn\t1\t0\t2:" + std::string(30, 'x'), "damaged size"},
      {head + "1\t1\t4\tn\t1\t0\t2x:" + std::string(10, 'x'), "damaged kind"},
      {head + "1\t1\t\tn\t1\t0\t2:" + std::string(10, 'x'), "empty size"},
      {head + "1\t1\t4\tname", "incomplete entry"},
      {head + Entry(1, 1, 4, "n", 1, 0, "2") + ";7\t1", "incomplete second entry"},
  };
  for (const auto& c : cases) {
    UpdateCollection out;
    std::string why;
    // Printing the item count shows how many entries were kept when a case wrongly passes.
    EXPECT_FALSE(Update_ParseWSU(c.bytes, &out, &why)) << c.why << ": " << out.items.size();
    EXPECT_TRUE(out.items.empty()) << c.why;
  }
  // Larger than the buffer of a collection.
  UpdateCollection out;
  // The four header bytes plus kWsuMaxBytes blanks are longer than the limit. Passing nullptr for
  // the reason must also be accepted.
  EXPECT_FALSE(Update_ParseWSU("DF\t3" + std::string(kWsuMaxBytes, ' '), &out, nullptr));
}

TEST(UpdateCollection, ManyEntriesGrowTheTable) {
  std::vector<TestItem> items;
  // i % 100 keeps every minor number within the two digits it is shown with.
  for (int i = 0; i < 150; ++i) items.push_back({i, "item" + std::to_string(i), 1, i % 100, 2, ItemData(1, i, 64)});
  UpdateCollection c;
  ASSERT_TRUE(Update_ParseWSU(MakeWsu(items), &c, nullptr));
  EXPECT_EQ(c.items.size(), 150u);
}

TEST(UpdateCollection, ReadingAFile) {
  const std::string folder = Test_MakeTempFolder();
  // A missing file, and on the next read a folder path, each give 0 and set the version file's
  // status to 2.
  EXPECT_EQ(Update_ReadWSU(folder + "/missing.wsu"), 0);
  EXPECT_EQ(Update_VersionFile.status, 2);
  // Reset to 1 so that the folder case has to set 2 again by itself.
  Update_VersionFile.status = 1;
  EXPECT_EQ(Update_ReadWSU(folder + "/"), 0);
  EXPECT_EQ(Update_VersionFile.status, 2);
  const std::string path = folder + "/VK.wsu";
  ASSERT_TRUE(WriteFileAtomic(path, MakeWsu({{3, "VK", 1, 2, 2, ItemData(1, 3, 64)}}), nullptr));
  EXPECT_EQ(Update_ReadWSU(path), 1);
  // Only the file's base name is kept, not its folder.
  EXPECT_EQ(Update_CollectionName, "VK.wsu");
  EXPECT_EQ(Update_Items.size(), 1u);
  ASSERT_TRUE(WriteFileAtomic(path, "not a collection", nullptr));
  // A failed read also clears the items of the collection read before it.
  EXPECT_EQ(Update_ReadWSU(path), 0);
  EXPECT_TRUE(Update_Items.empty());

  // Anything but a regular file is refused before it is opened: a FIFO without a
  // writer would hold the program in open() for good.
  Test_FifoWatch fifo(folder + "/fifo.wsu");
  ::mkdir((folder + "/folder.wsu").c_str(), 0755);
  // The link leads to a device that never ends, which a plain read would not stop on.
  ASSERT_EQ(::symlink("/dev/zero", (folder + "/device.wsu").c_str()), 0);
  Test_WriteFile(folder + "/empty.wsu", "");
  ASSERT_TRUE(WriteFileAtomic(path, MakeWsu({{3, "VK", 1, 2, 2, ItemData(1, 3, 64)}}), nullptr));
  for (const char* name : {"/fifo.wsu", "/folder.wsu", "/device.wsu", "/empty.wsu"}) {
    // The good file is read again before each refusal, so the empty items that follow can only
    // come from that refusal.
    ASSERT_EQ(Update_ReadWSU(path), 1);
    EXPECT_EQ(Update_ReadWSU(folder + name), 0) << name;
    EXPECT_TRUE(Update_Items.empty()) << name;
  }
  // No reader ever opened the FIFO, which shows it was refused before open().
  EXPECT_FALSE(fifo.ReaderCame());
}

TEST(UpdateVersionFile, KeysAreTheQuotedTextBeforeTheComma) {
  const UpdateVersionFile v = Update_ParseMakerVersion(
      "\"Version\",\"2.1\"\r\n"
      "\"DATUM\",\"2024-03-01\"\r\n"
      "\"Location\",\"https://x.example/Datei/\"\r\n"   // a value that names another key
      "\"Datei\",\"VK_2024.wsu\"\r\n"
      "\"Dateiname\",\"other.wsu\"\r\n"
      "no comma here\r\n");
  EXPECT_EQ(v.version, "2.1");
  // The key here is DATUM, while the published file uses Datum. Both fill datum, so the case of a
  // key does not count.
  EXPECT_EQ(v.datum, "2024-03-01");
  EXPECT_EQ(v.location, "https://x.example/Datei/");
  EXPECT_EQ(v.datei, "VK_2024.wsu");
  // Every line is kept, including the one without a comma.
  EXPECT_EQ(v.lines.size(), 6u);
  std::string many;
  for (int i = 0; i < 30; ++i) many += "\"Datei\",\"f" + std::to_string(i) + ".wsu\"\n";
  EXPECT_EQ(Update_ParseMakerVersion(many).lines.size(), kVersionFileMaxLines);
  // Lines past kVersionFileMaxLines are dropped, and a later Datei replaces an earlier one. The
  // twentieth line's name is therefore the one expected.
  EXPECT_EQ(Update_ParseMakerVersion(many).datei, "f19.wsu");
}

TEST(UpdateVersionFile, CollectionNames) {
  for (const char* n : {"VK_2024.wsu", "a-b.c.wsu", "x.wsu"}) EXPECT_EQ(Update_IsCollectionName(n), 1) << n;
  // These are refused: empty names, path separators of either kind, a blank, an upper-case or
  // wrong ending, and a leading dot.
  for (const char* n : {"", ".wsu", "../x.wsu", "a/b.wsu", "a b.wsu", "x.WSU", "x.wsu.exe", ".hidden.wsu", "x\\y.wsu"})
    EXPECT_EQ(Update_IsCollectionName(n), 0) << n;
}

// Downloads against a local web server.
class CollectionDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    // If getcwd fails, "/" is used, so TearDown still has a folder to return to.
    saved_ = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    folder_ = Test_MakeTempFolder();
    ASSERT_EQ(::chdir(folder_.c_str()), 0);
    ::setenv("WVT_WSU_FOLDER", server.Url("/update/").c_str(), 1);
    Settings = SettingsRecord{};
    Settings.wsu_vk = "VK_old.wsu";
    // The old collection is written and chosen, so each failure can be checked against bytes that
    // must survive.
    ASSERT_TRUE(WriteFileAtomic(Update_WsuDir() + "VK_old.wsu", oldBytes, nullptr));
  }
  void TearDown() override {
    ::unsetenv("WVT_WSU_FOLDER");
    Settings = SettingsRecord{};
    if (::chdir(saved_.c_str()) != 0) ADD_FAILURE();
  }
  void Publish(const std::string& datei, const std::string& location) {
    server.Set("/update/VEZ_Version.txt",
               {200, "\"Version\",\"7\"\r\n\"Datum\",\"2024-05-01\"\r\n\"Location\",\"" + location + "\"\r\n\"Datei\",\"" +
                         datei + "\"\r\n"});
  }
  std::string Read(const std::string& name) {
    std::string bytes;
    // A file that is missing or unreadable reads as an empty string, which then compares unequal.
    ReadFileUpTo(Update_WsuDir() + name, kWsuMaxBytes, bytes);
    return bytes;
  }
  // Temporary files are named "tmp_" plus the target's name. Both names the tests download under
  // are checked.
  bool NoTemporaryFile() {
    for (const char* n : {"tmp_VK_new.wsu", "tmp_x.wsu"})
      if (::access((Update_WsuDir() + n).c_str(), F_OK) == 0) return false;
    return true;
  }

  HttpSim server;
  const std::string oldBytes = MakeWsu({{3, "old", 1, 0, 2, ItemData(1, 3, 64)}});
  const std::string newBytes = MakeWsu({{3, "new", 2, 0, 2, ItemData(1, 3, 128)}});

 private:
  std::string saved_, folder_;
};

TEST_F(CollectionDownload, VersionFileStatuses) {
  Publish("VK_old.wsu", server.Url("/files/"));
  Update_GetVersionFile();
  // Status 0 means the published Datei is already the chosen file, 1 means it differs, and 2 means
  // the version file could not be fetched.
  EXPECT_EQ(Update_VersionFile.status, 0);
  EXPECT_EQ(Update_VersionFile.datum, "2024-05-01");
  Publish("VK_new.wsu", server.Url("/files/"));
  Update_GetVersionFile();
  EXPECT_EQ(Update_VersionFile.status, 1);
  server.Set("/update/VEZ_Version.txt", {404, ""});
  Update_GetVersionFile();
  EXPECT_EQ(Update_VersionFile.status, 2);
  EXPECT_EQ(server.Requests().back().line.substr(0, 4), "GET ");
}

TEST_F(CollectionDownload, SuccessReplacesTheFileAndNamesIt) {
  Publish("VK_new.wsu", server.Url("/files/"));
  server.Set("/files/VK_new.wsu", {200, newBytes});
  Update_GetVersionFile();
  ASSERT_EQ(Update_DownloadWSU(), 1);
  EXPECT_EQ(Settings.wsu_vk, "VK_new.wsu");
  // The status drops back to 0 because the downloaded name is now the chosen one.
  EXPECT_EQ(Update_VersionFile.status, 0);
  EXPECT_TRUE(Read("VK_new.wsu") == newBytes);
  EXPECT_TRUE(NoTemporaryFile());
  // The size was asked first, with a headers-only request.
  const auto requests = server.Requests();
  ASSERT_GE(requests.size(), 3u);
  // The last request fetched the bytes, so the one before it must be the HEAD that asked for the
  // size.
  EXPECT_EQ(requests[requests.size() - 2].line.substr(0, 5), "HEAD ");
}

// A collection that takes longer than the station's keep-alive period to come (its size and
// its bytes each answered after 1.8 s), with the VK40 connected on loopback: the link is
// served meanwhile, so the keep-alive goes out and its answer is heard during the download,
// and the station stays online.
TEST_F(CollectionDownload, TheStationsLinkIsServedWhileACollectionComes) {
  Publish("VK_new.wsu", server.Url("/files/"));
  server.Set("/files/VK_new.wsu", {200, newBytes, 1800});
  Update_GetVersionFile();
  // Constructing the station resets Settings, so the chosen collection is saved here and put back
  // once the station is connected.
  const std::string chosen = Settings.wsu_vk;
  auto station = std::make_unique<UdpVk40>();  // sets the settings of the station tests
  ASSERT_EQ(station->Connect(), 1);
  Settings.wsu_vk = chosen;
  // Frames of this pair are counted before the download, so any that go out during it raise the
  // count.
  const int pings = station->sim.Count(0x0A, 0x00);
  ASSERT_EQ(Update_DownloadWSU(), 1);
  EXPECT_GT(station->sim.Count(0x0A, 0x00), pings) << "no keep-alive went out during the download";
  EXPECT_EQ(System_LinkHeardWithin(2000), 1) << "the station was not heard during the download";
  EXPECT_EQ(CS_Interface.online, 1);
  EXPECT_TRUE(Read("VK_new.wsu") == newBytes);
}

// fetched tells whether the bytes may be requested at all. A bad name, a host other than the
// version file's, or an empty location must be refused before any request.
TEST_F(CollectionDownload, FailuresKeepTheOldFileAndLeaveNoTemporaryFile) {
  const std::string good = server.Url("/files/");
  const struct {
    std::string datei, location;
    HttpSimAnswer answer;
    const char* why;
    bool fetched;
  } cases[] = {
      {"VK_new.wsu", good, [&] { HttpSimAnswer a{200, newBytes}; a.head_length = 10; return a; }(), "size mismatch", true},
      {"VK_new.wsu", good, HttpSimAnswer{404, "gone"}, "404", true},
      {"VK_new.wsu", good, HttpSimAnswer{200, "<html>no collection</html>"}, "not a collection", true},
      {"../x.wsu", good, HttpSimAnswer{200, newBytes}, "path in the file name", false},
      {"VK_old.wsu/", good, HttpSimAnswer{200, newBytes}, "not a bare name", false},
      {"VK_new.wsu", "http://127.0.0.2:" + std::to_string(server.Port()) + "/files/", HttpSimAnswer{200, newBytes},
       "foreign host", false},
      {"VK_new.wsu", "", HttpSimAnswer{200, newBytes}, "no location", false},
  };
  for (const auto& c : cases) {
    Publish(c.datei, c.location);
    server.Set("/files/" + c.datei, c.answer);
    Update_GetVersionFile();
    // Only requests made during this case count, because the server's counts carry over from
    // earlier cases.
    const int before = server.Count("/files/" + c.datei);
    EXPECT_EQ(Update_DownloadWSU(), 0) << c.why;
    EXPECT_EQ(Settings.wsu_vk, "VK_old.wsu") << c.why;
    EXPECT_TRUE(Read("VK_old.wsu") == oldBytes) << c.why;
    EXPECT_EQ(::access((Update_WsuDir() + "VK_new.wsu").c_str(), F_OK), -1) << c.why;
    EXPECT_TRUE(NoTemporaryFile()) << c.why;
    EXPECT_EQ(server.Count("/files/" + c.datei) > before, c.fetched) << c.why;
  }
  // The name with "../" must not have created a file outside the collection folder.
  EXPECT_EQ(::access((Update_WsuDir() + "../x.wsu").c_str(), F_OK), -1);
}

}  // namespace
