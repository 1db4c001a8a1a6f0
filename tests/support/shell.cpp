/*
 * Runs a command through popen and collects its standard output; a failed popen gives an empty
 * text.
 */
#include "support/shell.h"

#include <cstdio>

std::string Test_Shell(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}
