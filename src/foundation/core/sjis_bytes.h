// The two byte classes of Shift-JIS (code page 932) that every walk over
// its characters needs: a lead byte and the trail byte after it make one
// double-byte character; any other byte is a character of its own.
#pragma once

namespace zv {

// 0x81-0x9F, 0xE0-0xFC.
inline bool IsSjisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// 0x40-0x7E, 0x80-0xFC.
inline bool IsSjisTrail(unsigned char c) {
  return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

}  // namespace zv
