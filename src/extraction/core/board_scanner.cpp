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

class BoardLoop final : public ScanLoop {
 public:
  bool Run(ScanSession& scan) override {
    for (;;) {
      if (!at_next_) {
        passed_ = ScanSession::Passed::kNothing;
        if (!storing_) scan.SkipToKeyword();
        if (storing_)
          scan.WriteToMessageEnd();
        else if (!in_message_)
          scan.SkipToNumberLine();
        else
          passed_ = scan.SkipInMessage(current_, &shape_);
        if (passed_ == ScanSession::Passed::kPrompt)
          EndDisplay(&in_message_, &storing_, &current_);
        at_next_ = true;
      }
      if (scan.Waits()) return false;
      at_next_ = false;
      std::string_view piece;
      if (!scan.Next(&piece)) return true;
      if (IsPromptLine(piece)) {
        EndDisplay(&in_message_, &storing_, &current_);
        continue;
      }
      if (passed_ == ScanSession::Passed::kStart ||
          StartsMessage(piece, in_message_, current_, &shape_)) {
        storing_ = false;
        in_message_ = true;
        current_.Set(NumberToken(piece));
        if (scan.Contains(piece)) {
          const MessageKey key = NumberTokenKey(piece);
          if (!scan.Holds(key)) {
            scan.BeginMessage(key);
            scan.WriteNumberLine(piece);
            storing_ = true;
            continue;
          }
        }
      }
      if (storing_) scan.Write(piece);
    }
  }

 private:
  LastNumber current_;  // of the message being read
  std::uint64_t shape_ = 0;
  bool in_message_ = false;
  bool storing_ = false;
  // The passes over pieces are made; Next comes (once the block is in).
  bool at_next_ = false;
  ScanSession::Passed passed_ = ScanSession::Passed::kNothing;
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
