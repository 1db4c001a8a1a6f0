// Build tool: makes the language files lang.de and lang.en from the source table
// (number<TAB>German<TAB>English<TAB>where used). Line n of a file is text n; a
// number without a row gives an empty line. Rows whose first field is not a
// number (the header) are skipped.
//
// Usage: langgen <table.tsv> <lang.de> <lang.en>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMaxText = 2000;

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool WriteLanguage(const std::string& path, const std::map<int, std::string>& texts) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const int last = texts.empty() ? 0 : texts.rbegin()->first;
  for (int n = 1; n <= last; ++n) {
    const auto it = texts.find(n);
    if (it != texts.end()) out << it->second;
    out << '\n';
  }
  out.close();
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: langgen <table.tsv> <lang.de> <lang.en>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "langgen: cannot read %s\n", argv[1]);
    return 1;
  }
  std::map<int, std::string> german, english;
  std::string line;
  int lineNo = 0;
  bool ok = true;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> f = SplitTabs(line);
    if (!IsNumber(f[0])) continue;
    const int n = std::stoi(f[0]);
    if (f.size() != 4 || n < 1 || n > kMaxText || german.count(n)) {
      std::fprintf(stderr, "%s:%d: bad row (need 4 fields and a new number 1..%d)\n", argv[1], lineNo, kMaxText);
      ok = false;
      continue;
    }
    german[n] = f[1];
    english[n] = f[2];
  }
  if (!ok) return 1;
  if (!WriteLanguage(argv[2], german) || !WriteLanguage(argv[3], english)) {
    std::fprintf(stderr, "langgen: cannot write the language files\n");
    return 1;
  }
  return 0;
}
