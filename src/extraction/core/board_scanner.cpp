// Board messages: a message is stored when its number line holds the
// keyword; it is written from that line on.
#include <string>

#include "extraction/core/scan_session.h"
#include "extraction/core/scanners.h"
#include "resources/core/sjis_texts.h"

namespace zv {

namespace {

constexpr ScanKind kBoardKind{sjis::kBoardHeaderPrefix, kBoardIndexName, 5};

}  // namespace

int ExtractBoardMessages(const ScanSetup& setup, std::string_view capture_log,
                         std::string_view entry_line, ScanReport* report) {
  ScanSession scan;
  const int opened =
      scan.Open(setup, kBoardKind, capture_log, entry_line, report);
  if (opened != kScanDone) return opened;

  LastNumber last;
  bool storing = false;
  std::string_view piece;
  for (;;) {
    if (storing)
      scan.WriteToMessageEnd();
    else
      scan.SkipToNumberLine();
    if (!scan.Next(&piece)) break;
    if (IsPromptLine(piece)) storing = false;
    if (last.StartsNumberLine(piece)) {
      storing = false;
      if (scan.Contains(piece) && !scan.AlreadyStored(piece)) {
        scan.BeginMessage();
        last.Set(NumberToken(piece));
        storing = true;
      }
    }
    if (storing) scan.Write(piece);
  }
  return scan.Finish();
}

}  // namespace zv
