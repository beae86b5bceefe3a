// Board messages: a message is stored when its number line holds the
// keyword; it is written from that line on.
#include <memory>
#include <string>

#include "extraction/core/scan_pass.h"
#include "extraction/core/scan_session.h"
#include "extraction/core/scanners.h"
#include "resources/core/sjis_texts.h"

namespace zv {

namespace {

constexpr ScanKind kBoardKind{sjis::kBoardHeaderPrefix, kBoardIndexName, 5,
                              KeyRule::kNumberToken};

// Takes the log piece by piece and keeps its state in r_, a member, so that a later Run goes on
// where one that returned false left off.
class BoardLoop final : public ScanLoop {
 public:
  bool Run(ScanSession& scan) override {
    for (;;) {
      r_.PassOver(scan, true);
      // False means the scan waits and is not finished; true, below, means that no piece is left.
      if (scan.Waits()) return false;
      r_.at_next = false;
      std::string_view piece;
      if (!scan.Next(&piece)) return true;
      // A prompt line ends the display and is itself never written.
      if (IsPromptLine(piece)) {
        r_.EndDisplay();
        continue;
      }
      if (r_.Starts(piece) && scan.Contains(piece)) {
        const MessageKey key = NumberTokenKey(piece);
        // A message held already is not begun again; its number line falls through to the storing
        // test below.
        if (!scan.Holds(key)) {
          scan.BeginMessage(key);
          scan.WriteNumberLine(piece);
          // Set after the number line is written, so that the pieces after it follow into the same
          // message.
          r_.storing = true;
          continue;
        }
      }
      if (r_.storing) scan.Write(piece);
    }
  }

 private:
  DisplayReading r_;
};

std::unique_ptr<ScanLoop> MakeBoardLoop() {
  return std::make_unique<BoardLoop>();
}

}  // namespace

ScanType BoardScanType() { return {&kBoardKind, &MakeBoardLoop}; }

int ExtractBoardMessages(const ScanSetup& setup, std::string_view capture_log,
                         std::string_view entry_line, ScanReport* report) {
  return ScanOneEntry(KeywordSet::kBoard, setup, capture_log, entry_line,
                      report);
}

}  // namespace zv
