/*
 * Converts bytes to standard Base64 text with '=' padding and back; decoding skips characters
 * outside the alphabet and stops at the first '='.
 */
#include "platform/base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SixBits(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64_Encode(const std::string& bytes) {
  std::string out;
  // Four characters per started group of three bytes: 5 bytes give (5+2)/3*4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 |
                       (unsigned char)bytes[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = (unsigned char)bytes[i] << 16;
    if (rest == 2) v |= (unsigned char)bytes[i + 1] << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    // One leftover byte gives two characters plus '==', two give three plus '='.
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool Base64_Decode(const std::string& text, std::string* bytes) {
  bytes->clear();
  bytes->reserve(text.size() / 4 * 3 + 3);
  unsigned acc = 0;
  int bits = 0;
  int inGroup = 0;
  for (unsigned char c : text) {
    if (c == '=') break;
    const int v = SixBits(c);
    if (v < 0) continue;
    acc = (acc << 6) | unsigned(v);
    bits += 6;
    inGroup = (inGroup + 1) % 4;
    // Each full byte comes from the top of the pending bits; leftover bits wait for the next
    // character.
    if (bits >= 8) {
      bits -= 8;
      bytes->push_back(char((acc >> bits) & 0xFF));
    }
  }
  // Five valid characters leave inGroup at 1: a lone last character holds six bits, no whole byte,
  // so the text is refused.
  return inGroup != 1;
}
