/*
 * Builds the lines of a project file from its fields and turns them into file bytes. Lines()
 * writes every section in one fixed order: header sections, the CV list, the DSet and DiSet with
 * their LokspezCVs blocks, then samples, records, names, description and script. Changing a field
 * changes only the part of the output it feeds, so a test can vary one aspect and keep the rest.
 * Bytes() ends each line in CR LF and converts the whole text from UTF-8 to Windows-1252.
 */
#pragma once
// A hand-made project file: version 01.21.40, an unknown section with umlauts,
// DSet 1 and DiSet 2 with their LokspezCVs blocks, samples, one record of each
// kind per set, a pantograph, two output names, a description and a script.
// Its CV lines agree with what its DiSet records give, so an unchanged save
// writes it back byte for byte. Lines are UTF-8 here; Bytes() gives the file.

#include <map>
#include <string>
#include <vector>

#include "platform/codepage.h"

struct WprFixture {
  // Values for the CV list; any CV not listed here is written as 0 through Cv().
  std::map<int, long> cvs{{1, 3},     {186, 35},  {513, 254}, {514, 128}, {515, 152}, {577, 5},
                          {578, 91},  {724, 22},  {742, 254}, {743, 46},  {747, 5},   {748, 64},
                          {749, 8}};
  // Only keys inside the IsLokspez ranges are ever looked up, because the block loop skips every
  // other CV.
  std::map<int, long> disetBlock{{318, 10}, {319, 20}, {320, 3}};   // others 2
  int cvListEnd = 1024;        // the CV list stops after this CV
  // d starts with its LOK line, so the size check admits 46 LokspezCV lines; that is all of them,
  // and a smaller value cuts the DSet block short.
  int dsetBlockLines = 46;     // LokspezCV lines of the DSet's block
  std::vector<long> reedInputs{2};
  std::vector<long> faInfo{0, 1};
  bool projektInfo = true;     // a description section
  std::string version = "01.21.40";

  // 18 CVs (269..286) plus 28 (315..342) make 46; these stay out of the CV list and appear only in
  // the LokspezCVs blocks.
  static bool IsLokspez(int n) { return (n >= 269 && n <= 286) || (n >= 315 && n <= 342); }

  // Wraps the body in a quoted opening tag and a quoted closing tag with a leading slash.
  static void Section(std::vector<std::string>& l, const std::string& tag, const std::vector<std::string>& body) {
    l.push_back("\"" + tag + "\"");
    l.insert(l.end(), body.begin(), body.end());
    l.push_back("\"/" + tag + "\"");
  }

  long Cv(int n) const {
    const auto it = cvs.find(n);
    return it == cvs.end() ? 0 : it->second;
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> l;
    Section(l, "Projekt", {"\"Ersteller\",\"Jürgen Müller\""});
    Section(l, "Version", {"\"WSP\",\"" + version + "\""});
    Section(l, "Decodertyp", {"\"NAME\",\"VS 4 LOKADR\"", "\"NUMMER\",3"});
    Section(l, "Adresse", {"\"LOKADR\",3", "\"LASSEN\",1"});
    // With cvListEnd 1024 this writes 1024 - 46 = 978 CV lines.
    for (int n = 1; n <= cvListEnd; ++n)
      if (!IsLokspez(n)) l.push_back("\"CV\",\"" + std::to_string(n) + "\",\"" + std::to_string(Cv(n)) + "\"");
    Section(l, "DSet", {"\"NUMMER\",1", "\"NAME\",\"Dampf\"", "\"HG_SCHALTWERK\",11"});
    Section(l, "DiSet", {"\"NUMMER\",2", "\"NAME\",\"Diesel Ölfeuerung\"", "\"HG_SCHALTWERK\",22"});
    std::vector<std::string> d{"\"LOK\",0,1"}, di{"\"LOK\",1,2"};
    for (int n = 269; n <= 342; ++n) {
      if (!IsLokspez(n)) continue;
      // Sizes 1 to dsetBlockLines pass this check, which gives exactly dsetBlockLines pushes.
      if (int(d.size()) <= dsetBlockLines) d.push_back("\"LokspezCV\"," + std::to_string(n) + ",1");
      const auto it = disetBlock.find(n);
      di.push_back("\"LokspezCV\"," + std::to_string(n) + "," + std::to_string(it == disetBlock.end() ? 2 : it->second));
    }
    Section(l, "LokspezCVs", d);
    Section(l, "LokspezCVs", di);
    Section(l, "Sample", {"\"NUMMER\",10", "\"PFAD\",\"C:\\snd\\pfiff.wav\"", "\"NAME\",\"Pfiff\"", "\"ART\",1",
                          "\"Event1Pos\",100", "\"Event1Typ\",2", "\"Event1Akt\",1", "\"INFO\",\"Horn\"",
                          "\"LOOPCNT\",4"});
    Section(l, "Sample", {"\"NUMMER\",11", "\"NAME\",\"Leer\"", "\"ART\",255"});
    Section(l, "Sample", {"\"NUMMER\",12", "\"NAME\",\"Motor\"", "\"ART\",3", "\"INFO\",\"START\"", "\"FNR\",5"});
    Section(l, "SampleFunc", {"\"NUMMER\",0", "\"SAMPLE\",10", "\"OUTPUT\",3"});
    // Every Func record shares the same fixed fields; only LOK and SAMPLE differ between calls.
    const auto func = [&](long lok, long sample) {
      Section(l, "Func", {"\"LOK\"," + std::to_string(lok), "\"NUMMER\",0", "\"SAMPLE\"," + std::to_string(sample),
                          "\"LAUTST\",2", "\"LOOP\",1", "\"SHORT\",0", "\"VW\",1", "\"RW\",0", "\"FS\",1"});
    };
    func(1, 12);
    func(34, 10);
    Section(l, "Abl", {"\"LOK\",34", "\"NUMMER\",1", "\"SAMPLE\",12", "\"LAUTST\",3"});
    Section(l, "Zuf", {"\"LOK\",34", "\"NUMMER\",1", "\"SAMPLE\",12", "\"LAUTST\",4", "\"INTMIN\",10",
                       "\"INTMAX\",20", "\"DAUER\",3", "\"STAND\",1", "\"FAHRT\",0"});
    Section(l, "Reed", {"\"LOK\",1", "\"NUMMER\",0", "\"SAMPLE\",12", "\"LAUTST\",1", "\"DAUER\",9"});
    for (long input : reedInputs)
      Section(l, "Reed", {"\"LOK\",34", "\"NUMMER\"," + std::to_string(input), "\"SAMPLE\",10", "\"LAUTST\",5"});
    Section(l, "Panto", {"\"NUMMER\",0", "\"FUNCTION\",3", "\"DIRECTION\",1", "\"SOUND\",0", "\"NAME\",\"SOUND 1\""});
    const char* names[2] = {"Licht vorn", "Rücklicht"};
    for (long n : faInfo)
      Section(l, "FA_Info", {"\"NUMMER\"," + std::to_string(n), "\"INFO\",\"" + std::string(names[n % 2]) + "\""});
    if (projektInfo) Section(l, "Projekt-Info", {"\"NUMMER\",0", "\"INFO\",\"Baureihe 218<NL>Dieselhydraulisch\""});
    std::vector<std::string> script{"\"Script\",7", "\"Name\",\"Anfahren\"", "\"State\",1", "\"Command\",5"};
    // Parameters 1..11 carry the values 10..110.
    for (int k = 1; k <= 11; ++k) script.push_back("\"Parameter\"," + std::to_string(k) + "," + std::to_string(10 * k));
    script.insert(script.end(), {"\"Info\",\"Start\"", "\"State\",2", "\"Command\",6"});
    Section(l, "Scripts", script);
    Section(l, "Ablauftasten", {"\"TASTE\",1"});
    return l;
  }

  // The last line also gets CR LF; the conversion runs once on the joined text, so each umlaut
  // becomes a single byte.
  static std::string Bytes(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return CodePage_FromUtf8(CodePage::Windows1252, text);
  }
  std::string Bytes() const { return Bytes(Lines()); }
};
