// The message search dialog "MSGSEARCH" (command 10081): every stored
// message that holds the words, listed as the title list lists its
// lines; "表示" or a double-click shows the chosen one in a
// message-display window owned by this dialog. Enter runs "検索" from the
// fields and "表示" from the result list. The files are searched on
// threads of their own while the window keeps drawing, its count line
// telling how far the search is.
#pragma once

#include "search/core/search_run.h"
#include "ui-support/gui/dialog_builder.h"

namespace zv {
struct Settings;
}

namespace zv::gui {

class SearchRecords;
class SearchResultModel;

class SearchDialog : public TemplateDialog {
  Q_OBJECT
 public:
  // Searches the accumulation directory of `settings`.
  SearchDialog(const Settings& settings, QWidget* owner);

 protected:
  void OnInit() override;
  bool OnCommand(int id) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Search();
  // Into *found, the count line telling how far it is.
  SearchReport SearchShowingProgress(const ArchiveQuery& query,
                                     const WordMatcher& words,
                                     SearchRecords* found);
  void ShowChosen();

  const Settings& settings_;
  SearchResultModel* results_ = nullptr;
  bool searching_ = false;
};

// Runs the dialog on the caller's settings record by the modal
// convention: 2, or -1 after message 4001.
int OpenSearchDialog(QWidget* owner, const Settings& settings);

}  // namespace zv::gui
