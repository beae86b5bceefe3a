// What the shell reads from the settings record: the facts of the
// information panel and the capture-log-present flag.
#pragma once

#include <QString>

namespace zv {
struct Settings;
}

namespace zv::gui {

struct InfoFacts {
  QString capture_log;       // full path of the selected capture log
  QString accumulation_dir;  // accumulation directory
  QString system_date;       // MM/DD/YY
  QString base_date;         // MM/DD/YY
};

InfoFacts CurrentInfoFacts(const Settings& settings);
bool CaptureLogPresent(const Settings& settings);

}  // namespace zv::gui
