// Display window paint speed: one full page of a 1920 x 1080 log dump
// (about 65 lines of 127 bytes, Shift-JIS text with double-byte
// characters), at several depths of a 20 MB display, with a selection and
// a found word marked (target: within 16 ms, one frame). Runs on the
// offscreen platform unless QT_QPA_PLATFORM names another.
// Usage: paint_bench [repaints per depth].
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>

#include "../bench_support.h"
#include "settings/core/settings.h"
#include "ui-support/gui/app_setup.h"
#include "viewing/core/display_file.h"
#include "viewing/core/display_find.h"
#include "viewing/gui/display_view.h"
#include "viewing/gui/display_window.h"

namespace {

using zv::bench::Millis;

// Long lines of mixed text, so that every display line is a full piece.
void WriteLog(const std::string& path, std::uint64_t bytes) {
  std::ofstream out(path, std::ios::binary);
  const std::string kanji = "\x94\xad\x90\x4d\x8e\xd2\x81\x46";  // 発信者：
  std::uint64_t written = 0;
  for (int i = 0; written < bytes; ++i) {
    std::string line = "#" + std::to_string(i) + " ";
    while (line.size() < 400)
      line += kanji + " HGB01234 \x83\x8d\x83\x4f body text ";
    line += "\r\n";
    out << line;
    written += line.size();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  const int repaints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  QApplication app(argc, argv);
  zv::gui::SetUpApplication(app);

  char dir_name[] = "/tmp/zvpaintXXXXXX";
  if (!::mkdtemp(dir_name)) return 1;
  const std::string dir = dir_name;
  zv::Settings settings;
  settings.work_directory = dir;
  settings.capture_log = dir + "/KZ.LOG";
  WriteLog(settings.capture_log, 20u << 20);
  const std::string display = dir + "/DISPLAY.TMP";
  if (!zv::BuildLogDisplay(settings.capture_log, display)) return 1;

  auto* window = new zv::gui::DisplayWindow(
      zv::DisplayKind::LogDump, QString::fromStdString(display), nullptr);
  window->setGeometry(0, 0, 1920, 1080);
  window->show();
  QApplication::processEvents();
  QWidget* view = window->view();
  view->repaint();  // sets H and P
  zv::DisplayScroll& scroll = zv::SharedDisplayScroll();
  const auto lines = zv::LinesInView(view->height(), scroll.line_height);

  struct Run {
    const char* name;
    bool marks;
  };
  for (const Run run :
       {Run{"plain page", false}, Run{"selection and match", true}}) {
    std::vector<double> times;
    for (int step = 0; step <= 10; ++step) {
      scroll.top = scroll.length * step / 10;
      auto* v = window->displayView();
      if (run.marks) {
        v->Select(scroll.top + 3, scroll.top + 9);
        const auto found =
            zv::FindInDisplay(display, zv::SharedDisplayIndex(), "HGB01234",
                              zv::SharedDisplayIndex().starts[scroll.top],
                              zv::FindDirection::Forward);
        if (found.status == zv::FindStatus::Found) v->SetMatch(found.match);
      } else {
        v->ClearSelection();
      }
      for (int i = 0; i < repaints; ++i) {
        const auto t = std::chrono::steady_clock::now();
        view->repaint();
        times.push_back(Millis(t));
      }
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double worst = times.back();
    std::printf(
        "paint of a 1920x1080 page (%lld lines of %lld), %s: median %.2f ms, "
        "worst %.2f ms (target 16)\n",
        static_cast<long long>(lines), static_cast<long long>(scroll.length),
        run.name, median, worst);
  }
  delete window;
  std::filesystem::remove_all(dir);
  return 0;
}
