// Mail and other messages: a message is stored when its third line holds
// the keyword; it is then written from its number line on.
#include <string>

#include "extraction/core/scan_session.h"
#include "extraction/core/scanners.h"
#include "resources/core/sjis_texts.h"

namespace zv {

namespace {

constexpr ScanKind kMailKind{sjis::kMailHeaderPrefix, kMailIndexName, 4,
                             KeyRule::kFirstLines};
constexpr ScanKind kOtherKind{sjis::kOtherHeaderPrefix, kOtherIndexName, 5,
                              KeyRule::kFirstLines};

int ScanThirdLine(const ScanKind& kind, const ScanSetup& setup,
                  std::string_view capture_log, std::string_view entry_line,
                  ScanReport* report) {
  ScanSession scan;
  const int opened = scan.Open(setup, kind, capture_log, entry_line, report);
  if (opened != kScanDone) return opened;

  LastNumber current;  // of the message being read
  std::uint64_t shape = 0;
  bool in_message = false;
  bool storing = false;
  int line = 0;  // within the message; counted up to 4 only
  std::string first;
  std::string second;
  std::string_view piece;
  for (;;) {
    // Outside a message only a number line changes anything; past the
    // third line of one not stored, a number line or a prompt.
    ScanSession::Passed passed = ScanSession::Passed::kNothing;
    if (!storing) scan.SkipToKeyword();
    if (storing)
      scan.WriteToMessageEnd();
    else if (!in_message)
      scan.SkipToNumberLine();
    else if (line >= 3)
      passed = scan.SkipInMessage(current, &shape);
    if (passed == ScanSession::Passed::kPrompt)
      EndDisplay(&in_message, &storing, &current);
    if (!scan.Next(&piece)) break;
    if (IsPromptLine(piece)) {
      EndDisplay(&in_message, &storing, &current);
      continue;
    }
    if (passed == ScanSession::Passed::kStart ||
        StartsMessage(piece, in_message, current, &shape)) {
      storing = false;
      line = 0;
      in_message = true;
      current.Set(NumberToken(piece));
    }
    if (!in_message) continue;
    if (line < 4) ++line;
    if (line == 1) {
      first.assign(piece);
      continue;
    }
    if (line == 2) {
      second.assign(piece);
      continue;
    }
    if (line == 3 && scan.Contains(piece)) {
      const MessageKey key = FirstLinesKey(first, second, piece);
      if (!scan.Holds(key)) {
        scan.BeginMessage(key);
        scan.WriteNumberLine(first);
        scan.Write(second);
        storing = true;
      }
    }
    if (storing) scan.Write(piece);
  }
  return scan.Finish();
}

}  // namespace

int ExtractMail(const ScanSetup& setup, std::string_view capture_log,
                std::string_view entry_line, ScanReport* report) {
  return ScanThirdLine(kMailKind, setup, capture_log, entry_line, report);
}

int ExtractOtherMessages(const ScanSetup& setup, std::string_view capture_log,
                         std::string_view entry_line, ScanReport* report) {
  return ScanThirdLine(kOtherKind, setup, capture_log, entry_line, report);
}

}  // namespace zv
