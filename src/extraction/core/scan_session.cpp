#include "extraction/core/scan_session.h"

#include <vector>

namespace zv {

namespace {

// "番号またはコマンド" and "コマンド" in Shift-JIS.
constexpr std::string_view kNumberOrCommandPrompt =
    "\x94\xd4\x8d\x86\x82\xdc\x82\xbd\x82\xcd\x83\x52\x83\x7d\x83\x93\x83\x68";
constexpr std::string_view kCommandPrompt = "\x83\x52\x83\x7d\x83\x93\x83\x68";

constexpr std::string_view kHeaderMiddle =
    ">>--- Selecting Text ---------------\n";

// TODO(scanners): replace by the settings layer's helpers when they land.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ',') ++at;
    const std::size_t end = line.find(',', at);
    const std::size_t stop = end == std::string_view::npos ? line.size() : end;
    if (stop > at) fields.push_back(line.substr(at, stop - at));
    at = stop;
  }
  return fields;
}

std::string Expand(std::string_view tmpl, std::string_view date) {
  std::string name(tmpl);
  auto put = [&name](std::string_view pair, std::string_view value) {
    const std::size_t at = name.find(pair);
    if (at != std::string::npos) name.replace(at, 2, value.substr(0, 2));
  };
  put("yy", date.substr(6, 2));
  put("mm", date.substr(0, 2));
  put("dd", date.substr(3, 2));
  return name;
}

std::string Join(std::string_view dir, std::string_view name) {
  std::string path(dir);
  path += '/';
  path += name;
  return path;
}

}  // namespace

bool IsPromptLine(std::string_view line) {
  return line.starts_with(kCommandPrompt) ||
         line.starts_with(kNumberOrCommandPrompt);
}

int ScanSession::Open(const ScanSetup& setup, const ScanKind& kind,
                      std::string_view capture_log, std::string_view entry_line,
                      ScanReport* report) {
  setup_ = &setup;
  if (report) report_ = report;
  *report_ = ScanReport{};

  const std::vector<std::string_view> fields = SplitFields(entry_line);
  auto field = [&](int n) {
    const auto at = static_cast<std::size_t>(n - 1);
    return at < fields.size() ? fields[at] : std::string_view{};
  };
  keyword_.assign(field(kind.field_count - 2));
  const std::string_view tmpl = field(kind.field_count - 1);
  const std::string_view mode = field(kind.field_count);

  const std::string accumulation =
      Join(setup.accumulation_dir, Expand(tmpl, setup.system_date));
  report_->accumulation_path = accumulation;
  header_.assign(kind.header_prefix);
  header_ += setup.system_date;
  header_ += kHeaderMiddle;

  if (!FitsPath(capture_log) || !log_.Open(capture_log)) return kScanLogError;
  const bool fresh = mode == "NEW";
  if (!fresh) {
    const std::string index = Join(setup.work_dir, kind.index_name);
    if (!BuildIndexFile(accumulation, index, &tokens_)) {
      log_.Close();
      return kScanIndexError;
    }
    check_index_ = true;
  }
  if (!FitsPath(accumulation) || !out_.Open(accumulation, !fresh)) {
    log_.Close();
    return kScanAccumulationError;
  }
  reported_refills_ = log_.refills();
  return kScanDone;
}

void ScanSession::Report() {
  reported_refills_ = log_.refills();
  if (setup_->progress) setup_->progress(log_.bytes_read(), log_.size());
}

int ScanSession::Finish() {
  const bool read_whole = !log_.failed();
  const std::uint64_t total =
      log_.size() > log_.bytes_read() ? log_.size() : log_.bytes_read();
  log_.Close();
  const bool written = out_.Close();
  if (!written || !read_whole) {
    out_.CutBack();
    return written ? kScanLogError : kScanWriteError;
  }
  if (setup_->progress) setup_->progress(total, total);
  return kScanDone;
}

}  // namespace zv
