#include "extraction/core/scan_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "extraction/core/index_cache.h"
#include "foundation/core/file_system.h"
#include "resources/core/sjis_texts.h"
#include "settings/core/date_templates.h"
#include "settings/core/keyword_sets.h"

namespace zv {

namespace {

// Whether the text of the first `length` bytes of a regular file ends
// inside a line: its last byte before a final run of 0x1A is not a line
// end. An empty text or one that cannot be read ends no line.
bool EndsInsideLine(const std::string& path, std::uint64_t length) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool inside = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char block[512];
    std::uint64_t end = length;
    bool found = false;
    while (end > 0 && !found) {
      const std::uint64_t n = end < sizeof block ? end : sizeof block;
      const ssize_t got = ::pread(fd, block, n, static_cast<off_t>(end - n));
      if (got != static_cast<ssize_t>(n)) break;
      for (std::uint64_t i = n; i > 0 && !found; --i) {
        if (block[i - 1] == '\x1a') continue;
        found = true;
        inside = block[i - 1] != '\n';
      }
      end -= n;
    }
  }
  ::close(fd);
  return inside;
}

}  // namespace

bool ScanSession::HoldsPrompt(std::string_view bytes) {
  std::size_t line = 0;
  while (line < bytes.size()) {
    const void* lf =
        std::memchr(bytes.data() + line, '\n', bytes.size() - line);
    const std::size_t end =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) -
                                      bytes.data())
           : bytes.size();
    // The pieces of the line: every 127 bytes of its text.
    for (std::size_t at = line; at < end; at += kTextPieceLength)
      if (IsPromptLine(bytes.substr(at))) return true;
    line = end + 1;
  }
  return false;
}

bool StartsWithPrompt(std::string_view line) {
  return line.starts_with(sjis::kPromptCommand) ||
         line.starts_with(sjis::kPromptNumberOrCommand);
}

int ScanSession::Open(const ScanSetup& setup, const ScanKind& kind,
                      SharedText* log, std::string_view log_path,
                      std::string_view entry_line, ScanReport* report,
                      PassJournal* journal) {
  setup_ = &setup;
  journal_ = journal;
  if (report) report_ = report;
  *report_ = ScanReport{};

  const auto count = static_cast<std::size_t>(kind.field_count);
  const std::vector<std::string> fields = SplitEntryLine(entry_line, count);
  keyword_ = fields[count - 3];
  const std::string& name_template = fields[count - 2];
  const bool fresh = fields[count - 1] == kStoreModeNew;
  fresh_ = fresh;
  const std::string name = ExpandDateTemplate(name_template, setup.system_date);
  accumulation_path_ = JoinPath(setup.accumulation_dir, name);
  report_->accumulation_path = accumulation_path_;
  // A name must stay in the accumulation directory.
  if (name_template.find('/') != std::string::npos)
    return Failed(kScanAccumulationError, accumulation_path_, kNameHoldsSlash);
  header_.assign(kind.header_prefix);
  header_ += setup.system_date;
  header_ += sjis::kSelectingTextMark;
  header_ += '\n';

  // The capture log may lie at any depth (an archive folder).
  log_path_.assign(log_path);
  if (!log->Attach(&log_))
    return Failed(kScanLogError, log_path_, ReadProblem(log_path_));
  const auto stop = [this](int result, const std::string& path, int error) {
    log_.Close();
    return Failed(result, path, error);
  };
  if (!PathFits(accumulation_path_))
    return stop(kScanAccumulationError, accumulation_path_, ENAMETOOLONG);
  // One that is there but is no file to read (a directory) is no work
  // file's fault.
  if (const int problem = fresh ? 0 : ReadProblem(accumulation_path_);
      problem != 0 && problem != ENOENT)
    return stop(kScanAccumulationError, accumulation_path_, problem);
  if (!fresh) {
    const std::string index = JoinPath(setup.work_dir, kind.index_name);
    if (!BuildIndex(index, kind.rule))
      return stop(kScanIndexError, index, WriteProblem(index));
  }
  const std::optional<std::uint64_t> size = FileSize(accumulation_path_);
  existed_ = size.has_value();
  start_length_ = fresh ? 0 : size.value_or(0);
  // Opened to append in both modes: a "NEW" file is emptied by Empty,
  // after the pass's journal names it. A file appended to is journalled
  // before its first message: a pass that stores nothing writes no
  // journal (its write and sync were half the time of an import whose
  // logs held little new).
  out_.set_faults(setup.write_faults);
  if (!out_.Open(accumulation_path_, WriteMode::kAppend)) {
    if (setup.index_cache) setup.index_cache->Forget(accumulation_path_);
    return stop(kScanAccumulationError, accumulation_path_, out_.error());
  }
  journal_->Add(accumulation_path_, start_length_);
  if (fresh && setup.index_cache)
    held_ = setup.index_cache->Fresh(accumulation_path_, kind.rule);
  ends_inside_line_ =
      !fresh && EndsInsideLine(accumulation_path_, start_length_);
  return kScanDone;
}

int ScanSession::Empty() {
  // Emptying a file for "NEW" is its first write: journalled before it.
  if (!JournalWritten()) {
    start_length_ = FileSize(accumulation_path_).value_or(0);  // untouched
    return Failed(kScanIndexError, JoinPath(setup_->work_dir, kScanJournalName),
                  journal_error_);
  }
  if (!out_.Empty()) {
    if (setup_->index_cache) setup_->index_cache->Forget(accumulation_path_);
    return Failed(kScanAccumulationError, accumulation_path_, out_.error());
  }
  return kScanDone;
}

bool ScanSession::JournalWritten() {
  journal_pending_ = false;
  if (journal_->Ensure()) return true;
  journal_error_ = journal_->error();
  // Nothing may reach the file now; the scan ends as failed.
  writable_ = false;
  return false;
}

int ScanSession::Failed(int result, const std::string& path, int error) {
  report_->error_path = path;
  report_->error = error;
  return result;
}

bool ScanSession::BuildIndex(const std::string& index_path, KeyRule rule) {
  if (!setup_->index_cache)
    return BuildIndexFile(accumulation_path_, index_path, rule, &own_held_,
                          setup_->write_faults);
  held_ = setup_->index_cache->Build(accumulation_path_, index_path, rule,
                                     setup_->write_faults);
  if (held_) return true;
  held_ = &own_held_;
  return false;
}

void ScanSession::NoteHashPiece() {
  // The piece written last ends the buffer, unless the buffer was just
  // handed to the file or holds no line start: then it is not known.
  const std::string_view bytes = out_.buffered();
  const std::size_t search =
      !bytes.empty() && bytes.back() == '\n' ? bytes.size() - 1 : bytes.size();
  const bool known =
      search > 0 && ::memrchr(bytes.data(), '\n', search) != nullptr;
  if (!known || HoldsHeaderMark(LastPieceOf(bytes))) reads_back_held_ = false;
}

// A failed scan leaves no half-written message behind: one would sit in
// the index and be skipped by every later scan.
bool ScanSession::CutBack(bool made_too) {
  if (setup_->index_cache) setup_->index_cache->Forget(accumulation_path_);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(accumulation_path_, ec)) return true;
  if (made_too && !existed_)
    return std::filesystem::remove(accumulation_path_, ec);
  std::filesystem::resize_file(accumulation_path_, start_length_, ec);
  return !ec;
}

int ScanSession::Close() {
  const bool read_whole = !log_.failed();
  log_.Close();
  const bool written = out_.Close();
  if (!writable_) {  // the journal could not be written: nothing was
    if (setup_->index_cache) setup_->index_cache->Forget(accumulation_path_);
    return Failed(kScanIndexError, JoinPath(setup_->work_dir, kScanJournalName),
                  journal_error_);
  }
  if (!written || !read_whole) {
    if (setup_->index_cache) setup_->index_cache->Forget(accumulation_path_);
    if (written) return Failed(kScanLogError, log_path_, EIO);
    return Failed(kScanWriteError, accumulation_path_, out_.error());
  }
  if (setup_->index_cache) {
    if (reads_back_held_)
      setup_->index_cache->Appended(accumulation_path_);
    else
      setup_->index_cache->Forget(accumulation_path_);
  }
  return kScanDone;
}

}  // namespace zv
