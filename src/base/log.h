#pragma once
// Debug log (wvtdebug.log) and the program's own text formatter.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

// One value handed to Str_Format. The conversion letter decides how it is read
// (a: unsigned byte, b: signed byte, u: unsigned word, w: signed word, l/i: long,
// q: quad, f/d: float/double, s: text, c: character, X/x: hexadecimal).
class FmtArg {
 public:
  FmtArg(int v) : v_(int64_t(v)) {}
  FmtArg(long v) : v_(int64_t(v)) {}
  FmtArg(long long v) : v_(int64_t(v)) {}
  FmtArg(unsigned v) : v_(int64_t(v)) {}
  FmtArg(unsigned long v) : v_(int64_t(v)) {}
  FmtArg(unsigned long long v) : v_(int64_t(v)) {}
  FmtArg(short v) : v_(int64_t(v)) {}
  FmtArg(unsigned short v) : v_(int64_t(v)) {}
  FmtArg(signed char v) : v_(int64_t(v)) {}
  FmtArg(unsigned char v) : v_(int64_t(v)) {}
  FmtArg(float v) : v_(double(v)) {}
  FmtArg(double v) : v_(v) {}
  FmtArg(const char* v) : v_(std::string(v)) {}
  FmtArg(std::string v) : v_(std::move(v)) {}
  const std::variant<int64_t, double, std::string>& value() const { return v_; }

 private:
  std::variant<int64_t, double, std::string> v_;
};

std::string Str_Format(const std::string& format, std::initializer_list<FmtArg> values = {});

void Log_Open(const std::string& title, const std::string& fileName);
void Log_SetElapsed(int on);
std::string Log_ElapsedPrefix();
void Log_Line(const std::string& text);
void Log_Add(const std::string& text);
void Log_Reopen();
void Log_Close();
void Log_ShowConsole(int show);
bool Log_IsOpen();
std::string Log_FilePath();
// Back to the state before the first Log_Open (closed, flag cleared); for tests.
void Log_ResetState();
