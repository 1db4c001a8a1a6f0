// Prints how long reading, saving and opening a generated project take: 64 sound
// sets, 254 samples, 20 full scripts, padded to 80,000 lines, and the same padded
// to 400,000 lines to show how the times grow. Before the save every slot CV of
// the chosen set is given a sound, so sections are patched and inserted.
// Then two damaged projects at two sizes each: sections without end tags, and
// sets without end tags with empty LokspezCVs blocks, of which the reader fills
// only the chosen set's (and the same blocks without any set); four times the
// size should take about four times as long, and an untouched save should be
// about as large as the file. These run first, and the empty blocks first of
// all, so the peak memory printed with them is theirs (it never goes down).

#include "support/test_paths.h"
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "app/app_hooks.h"
#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/model/sound_slots.h"
#include "documents/documents.h"
#include "documents/project_file.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "support/temp_folder.h"

namespace {

template <typename F>
double Millis(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

using Lines = std::vector<std::string>;

void Section(Lines& l, const std::string& tag, const Lines& body) {
  l.push_back("\"" + tag + "\"");
  l.insert(l.end(), body.begin(), body.end());
  l.push_back("\"/" + tag + "\"");
}
std::string Num(const char* key, long v) { return "\"" + std::string(key) + "\"," + std::to_string(v); }
bool Lokspez(int n) { return (n >= 269 && n <= 286) || (n >= 315 && n <= 342); }

std::string Project(size_t total) {
  Lines l;
  Section(l, "Version", {"\"WSP\",\"01.21.40\""});
  Section(l, "Adresse", {Num("LOKADR", 3), Num("LASSEN", 1)});
  Section(l, "Decodertyp", {"\"NAME\",\"VS\"", Num("NUMMER", 3)});
  for (int n = 1; n <= 1024; ++n)
    if (!Lokspez(n)) l.push_back("\"CV\",\"" + std::to_string(n) + "\",\"0\"");
  for (int s = 0; s < 64; ++s)
    Section(l, s % 2 ? "DiSet" : "DSet", {Num("NUMMER", s / 2 + 1), "\"NAME\",\"Set " + std::to_string(s) + "\"",
                                           Num("HG_SCHALTWERK", 1)});
  for (int s = 0; s < 64; ++s) {
    Lines b{"\"LOK\"," + std::to_string(s % 2) + "," + std::to_string(s / 2 + 1)};
    for (int n = 269; n <= 342; ++n)
      if (Lokspez(n)) b.push_back("\"LokspezCV\"," + std::to_string(n) + ",1");
    Section(l, "LokspezCVs", b);
  }
  for (int i = 1; i <= 254; ++i)
    Section(l, "Sample", {Num("NUMMER", i), "\"PFAD\",\"C:\\s\\" + std::to_string(i) + ".wav\"",
                          "\"NAME\",\"Sample " + std::to_string(i) + "\"", Num("ART", 1), Num("SIZE", 1000),
                          Num("L1", 0), Num("L2", 0), Num("Event1Pos", 0), Num("Event1Typ", 0), Num("Event1Akt", 0),
                          Num("SR", 22050),
                          Num("RES", 16), "\"INFO\",\"\"", Num("LOOP", 0), Num("SHORT", 0), Num("LOOPCNT", 0)});
  for (int i = 1; i <= 254; ++i) Section(l, "SampleFunc", {Num("NUMMER", i), Num("SAMPLE", i), Num("OUTPUT", 0)});
  // Each set has its F1 and F2 sounds and one schedule.
  for (int s = 0; s < 64; ++s) {
    const long lok = s / 2 + 1 + (s % 2 ? 32 : 0);
    for (int k = 0; k < 2; ++k)
      Section(l, "Func", {Num("LOK", lok), Num("NUMMER", k), Num("SAMPLE", k + 1), Num("LAUTST", 2), Num("LOOP", 0),
                          Num("SHORT", 0), Num("VW", 0), Num("RW", 0), Num("FS", 0)});
    Section(l, "Abl", {Num("LOK", lok), Num("NUMMER", 1), Num("SAMPLE", 5), Num("LAUTST", 3)});
  }
  Lines scripts;
  for (int sc = 1; sc <= 20; ++sc) {
    scripts.push_back(Num("Script", sc));
    scripts.push_back("\"Name\",\"Script " + std::to_string(sc) + "\"");
    for (int st = 1; st <= 260; ++st) {
      scripts.push_back(Num("State", st));
      scripts.push_back(Num("Command", 5));
      for (int p = 1; p <= 10; ++p) scripts.push_back("\"Parameter\"," + std::to_string(p) + "," + std::to_string(st));
      scripts.push_back("\"Info\",\"\"");
    }
  }
  Section(l, "Scripts", scripts);
  Section(l, "Ablauftasten", {Num("TASTE", 1)});
  Lines notes;
  while (l.size() + notes.size() + 2 < total) notes.push_back("\"Notiz\",\"" + std::to_string(notes.size()) + "\"");
  Section(l, "Notizen", notes);
  std::string bytes;
  for (const std::string& line : l) bytes += line + "\r\n";
  return bytes;
}

// Gives every slot of the chosen set a sound.
void EditEverySlot() {
  for (int key = 0; key <= 28; ++key) CV_SetValue(Sound_FuncSlotCV(key), 200);
  for (long n = 0; n <= 15; ++n) CV_SetValue(Sound_WPP_Abl_Nr2CV(n), 201);
  for (long n = 0; n <= 7; ++n) CV_SetValue(Sound_WPP_Zuf_Nr2CV(n), 202);
  for (int n = 0; n <= 3; ++n) CV_SetValue(Sound_ReedSlotCV(n), 203);
}

// Damaged: `count` Func sections without end tags, cycling through the slots.
std::string OpenSections(int count) {
  Lines l{"\"CV\",\"1024\",\"0\""};
  for (int i = 0; i < count; ++i) {
    l.push_back("\"Func\"");
    l.insert(l.end(), {Num("LOK", 0), Num("NUMMER", i % 28), Num("SAMPLE", 0), Num("LAUTST", i % 10), Num("LOOP", 0),
                       Num("SHORT", 0)});
  }
  std::string bytes;
  for (const std::string& line : l) bytes += line + "\r\n";
  return bytes;
}

// Damaged: `count` sound sets without end tags, each with a LokspezCVs block
// that has a LOK line and nothing else.
std::string EmptyBlocks(int count) {
  Lines l{"\"CV\",\"1024\",\"0\""};
  for (int i = 0; i < count; ++i) {
    l.insert(l.end(), {"\"DSet\"", Num("NUMMER", i)});
    Section(l, "LokspezCVs", {"\"LOK\",0," + std::to_string(i)});
  }
  std::string bytes;
  for (const std::string& line : l) bytes += line + "\r\n";
  return bytes;
}

// Damaged: `count` empty LokspezCVs blocks and no sound set.
std::string EmptyBlocksNoSet(int count) {
  Lines l{"\"CV\",\"1\",\"5\"", "\"CV\",\"1024\",\"0\""};
  for (int i = 0; i < count; ++i) Section(l, "LokspezCVs", {"\"LOK\",0,1"});
  std::string bytes;
  for (const std::string& line : l) bytes += line + "\r\n";
  return bytes;
}

long PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  App_SetHooks();
  gui::Init(argc, argv);
  Tools_LoadLanguage(1, WVT_TEST_FIXTURES + "/lang/");
  CV_CreateTables();
  CV_Set_Defaults();
  Sound_Init_SampleNames();
  const std::string folder = Test_MakeTempFolder();
  int ok = 1;
  struct Damaged {
    const char* what;
    std::string (*make)(int count);
    int count;
  } damaged[] = {{"empty LokspezCVs blocks without a set", EmptyBlocksNoSet, 17875},
                 {"empty LokspezCVs blocks without a set", EmptyBlocksNoSet, 71500},
                 {"open sets with empty LokspezCVs blocks", EmptyBlocks, 10000},
                 {"open sets with empty LokspezCVs blocks", EmptyBlocks, 40000},
                 {"open sets with empty LokspezCVs blocks", EmptyBlocks, 71500},
                 {"Func sections without end tags", OpenSections, 20000},
                 {"Func sections without end tags", OpenSections, 80000}};
  for (const Damaged& d : damaged) {
    const std::string path = folder + "/damaged.wpr";
    const std::string bytes = d.make(d.count);
    Test_WriteFile(path, bytes);
    const WprSetChooser first = [](const std::vector<WPR_Set>&, long* chosen) {
      *chosen = 0;
      return true;
    };
    WprContent content;
    const double read = Millis([&] { ok &= WprFile_Load(path, kWprMaxBytes, first, &content); });
    WprFile_Apply(std::move(content));
    const double save = Millis([&] { ok &= WPR_WriteFile_WPR(folder + "/out.wpr"); });
    std::printf("%d %s (%zu KB): read %.1f ms, save %.1f ms (%zu KB), peak %ld MB%s\n", d.count, d.what,
                bytes.size() / 1024, read, save, Test_ReadFile(folder + "/out.wpr").size() / 1024, PeakMegabytes(),
                ok ? "" : " (FAILED)");
  }
  for (size_t total : {size_t(80000), size_t(400000)}) {
    const std::string path = folder + "/p" + std::to_string(total) + ".wpr";
    Test_WriteFile(path, Project(total));
    const WprSetChooser choose = [](const std::vector<WPR_Set>&, long* chosen) {
      *chosen = 31;   // a DiSet in the middle
      return true;
    };
    WprContent content;
    const double read = Millis([&] { ok &= WprFile_Load(path, kWprMaxBytes, choose, &content); });
    const double apply = Millis([&] { WprFile_Apply(std::move(content)); });
    EditEverySlot();
    const size_t before = WPR_Project.lines.size();
    const double save = Millis([&] { ok &= WPR_WriteFile_WPR(folder + "/out.wpr"); });
    const size_t added = WPR_Project.lines.size() - before;
    // The open command as a user runs it: the set dialog's OK takes the first row.
    gui::test::ClickWhenShown(12897);
    const double open = Millis([&] { ok &= WPR_Open_Project(1, 0, path); });
    const double resave = Millis([&] { ok &= WPR_WriteFile_WPR(folder + "/out.wpr"); });
    std::printf("project %zu lines: read %.1f ms, store %.1f ms, save with every slot edited %.1f ms (+%zu lines), "
                "open command %.1f ms, save after it %.1f ms, open + save %.1f ms%s\n",
                before, read, apply, save, added, open, resave, open + resave, ok ? "" : " (FAILED)");
  }
  return ok ? 0 : 1;
}
