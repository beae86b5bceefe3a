// Board messages: a message is stored when its number line holds the
// keyword; it is written from that line on.
#include <string>

#include "extraction/core/scan_session.h"
#include "extraction/core/scanners.h"
#include "resources/core/sjis_texts.h"

namespace zv {

namespace {

constexpr ScanKind kBoardKind{sjis::kBoardHeaderPrefix, kBoardIndexName, 5,
                              KeyRule::kNumberToken};

}  // namespace

int ExtractBoardMessages(const ScanSetup& setup, std::string_view capture_log,
                         std::string_view entry_line, ScanReport* report) {
  ScanSession scan;
  const int opened =
      scan.Open(setup, kBoardKind, capture_log, entry_line, report);
  if (opened != kScanDone) return opened;

  LastNumber current;  // of the message being read
  std::uint64_t shape = 0;
  bool in_message = false;
  bool storing = false;
  std::string_view piece;
  for (;;) {
    ScanSession::Passed passed = ScanSession::Passed::kNothing;
    if (!storing) scan.SkipToKeyword();
    if (storing)
      scan.WriteToMessageEnd();
    else if (!in_message)
      scan.SkipToNumberLine();
    else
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
      in_message = true;
      current.Set(NumberToken(piece));
      if (scan.Contains(piece)) {
        const MessageKey key = NumberTokenKey(piece);
        if (!scan.Holds(key)) {
          scan.BeginMessage(key);
          scan.WriteNumberLine(piece);
          storing = true;
          continue;
        }
      }
    }
    if (storing) scan.Write(piece);
  }
  return scan.Finish();
}

}  // namespace zv
