// Random hex texts for the local server's tokens and stored names.
#ifndef TESMO_TOOLS_LOCALSERVER_LOCALRANDOM_H
#define TESMO_TOOLS_LOCALSERVER_LOCALRANDOM_H

#include <openssl/rand.h>

#include <cstdlib>
#include <string>
#include <vector>

// Each random byte becomes two lowercase hex digits, high nibble first, so the text is twice bytes
// long: the bytes 0x3f, 0x00, 0xa1 and 0x7c give "3f00a17c".
inline std::string LocalRandomHex(size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  if (RAND_bytes(raw.data(), static_cast<int>(bytes)) != 1) {
    for (auto& b : raw) b = static_cast<unsigned char>(std::rand());
  }
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : raw) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

#endif
