/*
 * Builds header fields by the cheapest way that keeps the text exact: as it is when it fits on one
 * line, folded by GMime when it is plain but long, and as base64 encoded words otherwise. The
 * Append functions write at the end of the caller's string and measure from where their own field
 * starts, so fields can be put one after another in one buffer. The functions that return a string
 * wrap them, except IdsField, which folds its ids directly.
 */
#include "export/core/header_words.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace zv {

namespace {

constexpr std::string_view kWordOpen = "=?UTF-8?B?";
constexpr std::string_view kWordClose = "?=";

struct GFree {
  void operator()(char* p) const { g_free(p); }
};

// Copies a string GMime allocated and frees it with g_free; null becomes an empty string, which
// callers take as "no folding made".
std::string Taken(char* text) {
  const std::unique_ptr<char, GFree> owned(text);
  return owned ? std::string(owned.get()) : std::string();
}

std::string WithLineEnd(std::string field) {
  if (field.empty() || field.back() != '\n') field += '\n';
  return field;
}

// The LF is not counted: a line of exactly 78 characters fits. A last line without LF is measured
// too.
bool LinesFit(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (end > kHeaderLineMax) return false;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return true;
}

std::size_t LastLineLength(std::string_view text) {
  const std::size_t end = text.rfind('\n');
  return end == std::string_view::npos ? text.size() : text.size() - end - 1;
}

bool IsUtf8Trail(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// GMime's base64 encoder, without the line ends it adds, appended.
void AppendBase64(std::string_view bytes, std::string* out) {
  GMimeEncoding encoding;
  g_mime_encoding_init_encode(&encoding, GMIME_CONTENT_ENCODING_BASE64);
  const std::size_t at = out->size();
  // Room for the encoder's worst case, cut back below to what it made.
  out->resize(at + g_mime_encoding_outlen(&encoding, bytes.size()) + 4);
  const std::size_t made = g_mime_encoding_flush(
      &encoding, bytes.data(), bytes.size(), out->data() + at);
  out->resize(at + made);
  // A line end inside an encoded word would break it. The removal starts at `at`, so the line ends
  // of earlier fields stay.
  out->erase(std::remove(out->begin() + static_cast<std::ptrdiff_t>(at),
                         out->end(), '\n'),
             out->end());
}

// The text as encoded words of whole characters, the first one after
// `used` characters of its line, the others each on a line of its own;
// appended.
void AppendEncodedWords(std::size_t used, std::string_view text,
                        std::string* out) {
  const std::size_t frame = kWordOpen.size() + kWordClose.size();
  while (!text.empty()) {
    // Three bytes make four base64 characters, and the frame takes 12. After "Subject: " (9 used)
    // the room is 69, so 57 / 4 * 3 gives 42 bytes: a word of 68 characters that ends the line at
    // 77. On a continuation line the room is 75 and 45 bytes fit.
    const std::size_t room = std::min(
        kEncodedWordMax, kHeaderLineMax - std::min(used, kHeaderLineMax));
    std::size_t take = room > frame ? (room - frame) / 4 * 3 : 0;
    if (take >= text.size()) {
      take = text.size();
    } else {
      while (take > 0 && IsUtf8Trail(text[take])) --take;
    }
    // With 66 characters used the room is 12, no more than the frame, so the first word moves to a
    // line of its own.
    if (take == 0) {  // no whole character fits on this line
      *out += "\n ";
      used = 1;
      continue;
    }
    *out += kWordOpen;
    AppendBase64(text.substr(0, take), out);
    *out += kWordClose;
    // Each word is encoded apart, with its own padding, so a client can decode it alone.
    text.remove_prefix(take);
    used += kWordOpen.size() + kWordClose.size();
    if (!text.empty()) {
      *out += "\n ";
      used = 1;
    }
  }
}

// The field from `at` on ended by LF.
void EndField(std::size_t at, std::string* out) {
  // The size is compared first because the last byte may belong to the field before.
  if (out->size() == at || out->back() != '\n') *out += '\n';
}

}  // namespace

void InitGMime() {
  static std::once_flag once;
  // Mail is composed on several threads; call_once makes the others wait until the setup is done.
  std::call_once(once, [] { g_mime_init(); });
}

bool NeedsEncodedWords(std::string_view utf8) {
  if (utf8.empty()) return false;
  // Blanks at the ends or in a run could be lost when a client unfolds or trims the field. front()
  // and back() need the check for empty text above.
  if (utf8.front() == ' ' || utf8.back() == ' ') return true;
  if (utf8.find("=?") != std::string_view::npos ||
      utf8.find("  ") != std::string_view::npos)
    return true;
  return std::any_of(utf8.begin(), utf8.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u >= 0x7F;
  });
}

void AppendTextField(std::string_view name, std::string_view utf8,
                     std::string* out) {
  InitGMime();
  const std::size_t at = out->size();
  *out += name;
  *out += ": ";
  const std::size_t head = out->size() - at;
  if (!NeedsEncodedWords(utf8)) {
    // Plain ASCII of one line: GMime's folding gives it back as it is.
    if (head + utf8.size() <= kHeaderLineMax) {
      *out += utf8;
      *out += '\n';
      return;
    }
    // The name is folded along with the text, since it takes room on the first line.
    const std::string raw = out->substr(at) + std::string(utf8);
    const std::string folded = Taken(
        g_mime_utils_unstructured_header_fold(nullptr, nullptr, raw.c_str()));
    // A word longer than a line cannot be folded, so the result is measured; when it does not fit,
    // the text goes on to encoded words.
    if ((!folded.empty() && LinesFit(folded)) || utf8.empty()) {
      // The folded text holds the name again, so the one already written is dropped.
      out->resize(at);
      *out += folded.empty() || !LinesFit(folded) ? raw : folded;
      EndField(at, out);
      return;
    }
  }
  // Up to here only "Name: " stands in the output, so the first word starts after `head`
  // characters.
  AppendEncodedWords(head, utf8, out);
  EndField(at, out);
}

std::string TextField(std::string_view name, std::string_view utf8) {
  std::string field;
  AppendTextField(name, utf8, &field);
  return field;
}

void AppendMailboxField(std::string_view name, std::string_view display_utf8,
                        std::string_view address, std::string* out) {
  InitGMime();
  const std::size_t at = out->size();
  *out += name;
  *out += ": ";
  const std::size_t head = out->size() - at;
  if (display_utf8.empty()) {
    *out += address;
    EndField(at, out);
    return;
  }
  // A plain name is left to GMime, which quotes it where the address syntax needs that, as for a
  // comma.
  if (!NeedsEncodedWords(display_utf8)) {
    const std::string display(display_utf8), addr(address);
    InternetAddress* mailbox =
        internet_address_mailbox_new(display.c_str(), addr.c_str());
    const std::string value =
        Taken(internet_address_to_string(mailbox, nullptr, FALSE));
    // The text was copied before, so the mailbox can go.
    g_object_unref(mailbox);
    const std::string folded = Taken(g_mime_utils_structured_header_fold(
        nullptr, nullptr, (out->substr(at) + value).c_str()));
    if (!folded.empty() && LinesFit(folded)) {
      out->resize(at);
      *out += folded;
      EndField(at, out);
      return;
    }
  }
  AppendEncodedWords(head, display_utf8, out);
  // The address goes on the last word's line if it fits with its blank: after 40 characters one of
  // 30 does (40 + 1 + 32 = 73), one of 36 does not (79) and starts a new line.
  const std::size_t angle = address.size() + 2;  // "<address>"
  *out += LastLineLength(std::string_view(*out).substr(at)) + 1 + angle <=
                  kHeaderLineMax
              ? " "
              : "\n ";
  *out += '<';
  *out += address;
  *out += '>';
  EndField(at, out);
}

std::string MailboxField(std::string_view name, std::string_view display_utf8,
                         std::string_view address) {
  std::string field;
  AppendMailboxField(name, display_utf8, address, &field);
  return field;
}

std::string IdsField(std::string_view name,
                     const std::vector<std::string>& ids) {
  InitGMime();
  // No blank after the colon, because each id brings its own.
  std::string raw = std::string(name) + ":";
  for (const std::string& id : ids) raw += " " + id;
  const std::string folded = Taken(
      g_mime_utils_unstructured_header_fold(nullptr, nullptr, raw.c_str()));
  // Without a folded text the ids go out on one long line rather than being lost.
  return WithLineEnd(folded.empty() ? raw : folded);
}

}  // namespace zv
