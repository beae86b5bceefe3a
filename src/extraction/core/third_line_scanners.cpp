// Mail and other messages: a message is stored when its third line holds
// the keyword; it is then written from its number line on.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "extraction/core/scan_pass.h"
#include "extraction/core/scan_session.h"
#include "extraction/core/scanners.h"
#include "resources/core/sjis_texts.h"

namespace zv {

namespace {

constexpr ScanKind kMailKind{sjis::kMailHeaderPrefix, kMailIndexName, 4,
                             KeyRule::kFirstLines};
constexpr ScanKind kOtherKind{sjis::kOtherHeaderPrefix, kOtherIndexName, 5,
                              KeyRule::kFirstLines};

class ThirdLineLoop final : public ScanLoop {
 public:
  bool Run(ScanSession& scan) override {
    for (;;) {
      // Outside a message only a number line changes anything; past the
      // third line of one not stored, a number line or a prompt.
      r_.PassOver(scan, line_ >= 3);
      if (scan.Waits()) {
        KeepFirstLines();
        return false;
      }
      if (!r_.storing) GuessNext(scan);
      r_.at_next = false;
      TextPiece next;
      if (!scan.Next(&next)) return true;
      const std::string_view piece = next.text;
      if (IsPromptLine(piece)) {
        r_.EndDisplay();
        continue;
      }
      if (r_.Starts(piece)) line_ = 0;
      if (!r_.in_message) continue;
      if (line_ < 4) ++line_;
      if (line_ == 1) {
        first_ = scan.Hold(next);
        continue;
      }
      if (line_ == 2) {
        second_ = scan.Hold(next);
        continue;
      }
      const bool guessed = line_ == 3 && Guessed(next);
      if (line_ == 3 && (guessed || scan.Contains(piece))) {
        const MessageKey key =
            guessed ? ahead_key_
                    : FirstLinesKey(first_.content, second_.content, piece);
        if (!scan.Holds(key)) {
          scan.BeginMessage(key);
          scan.WriteNumberLine(first_);
          scan.Write(second_);
          r_.storing = true;
        }
      }
      if (r_.storing) scan.Write(piece);
    }
  }

 private:
  // Before the block read makes room for the next: the first pieces of
  // the message being read are copied out of it.
  void KeepFirstLines() {
    if (!r_.in_message || line_ >= 3) return;
    Keep(&first_, &first_copy_);
    if (line_ == 2) Keep(&second_, &second_copy_);
  }
  static void Keep(HeldPiece* piece, std::string* copy) {
    if (piece->content.data() == copy->data()) return;  // kept already
    copy->assign(piece->content);
    piece->content = *copy;
  }

  // The key of the message whose third line holds the keyword the pass
  // found next, guessed from the lines before it once for each keyword
  // found (its place in the held keys fetched meanwhile), and taken
  // where the three pieces are those lines: the same bytes give the
  // same key, and the third holds the keyword.
  struct Guess {
    std::uint64_t offset = 0;
    std::size_t size = 0;
    bool Is(std::uint64_t at, std::size_t length) const {
      return offset == at && size == length;
    }
  };
  bool Guessed(const TextPiece& third) const {
    return guessed_ &&
           ahead_[2].Is(third.offset,
                        third.text.size() - (third.line_end ? 1 : 0)) &&
           ahead_[1].Is(second_.offset, second_.content.size()) &&
           ahead_[0].Is(first_.offset, first_.content.size());
  }
  void GuessNext(const ScanSession& scan) {
    const std::uint64_t found = scan.KeywordFound();
    if (found == 0 || found == guessed_at_) return;
    guessed_at_ = found;
    ScanSession::LineAhead lines[3];
    guessed_ = scan.LinesToKeyword(lines, 3);
    if (!guessed_) return;
    ahead_key_ =
        FirstLinesKey(lines[0].content, lines[1].content, lines[2].content);
    scan.PrefetchHeld(ahead_key_);
    for (int i = 0; i < 3; ++i)
      ahead_[i] = {lines[i].offset, lines[i].content.size()};
  }

  DisplayReading r_;
  std::uint64_t guessed_at_ = 0;  // the keyword's offset guessed from
  bool guessed_ = false;
  Guess ahead_[3];
  MessageKey ahead_key_;
  int line_ = 0;  // within the message; counted up to 4 only
  // The first two pieces of the message being read: views into the
  // block read, copied only when the scan waits for the next one.
  HeldPiece first_;
  HeldPiece second_;
  std::string first_copy_;
  std::string second_copy_;
};

std::unique_ptr<ScanLoop> MakeThirdLineLoop() {
  return std::make_unique<ThirdLineLoop>();
}

}  // namespace

ScanType MailScanType() { return {&kMailKind, &MakeThirdLineLoop}; }
ScanType OtherScanType() { return {&kOtherKind, &MakeThirdLineLoop}; }

int ExtractMail(const ScanSetup& setup, std::string_view capture_log,
                std::string_view entry_line, ScanReport* report) {
  return ScanOneEntry(KeywordSet::kMail, setup, capture_log, entry_line,
                      report);
}

int ExtractOtherMessages(const ScanSetup& setup, std::string_view capture_log,
                         std::string_view entry_line, ScanReport* report) {
  return ScanOneEntry(KeywordSet::kOther, setup, capture_log, entry_line,
                      report);
}

}  // namespace zv
