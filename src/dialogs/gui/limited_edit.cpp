#include "dialogs/gui/limited_edit.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include "ui-support/gui/message_box.h"
#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

namespace {

class ByteLimitValidator : public QValidator {
 public:
  // `width_rule`: the template's rule for a field that does not scroll
  // (it takes only what its width shows); kept in force as well.
  ByteLimitValidator(int limit, FieldBytes kind, const QValidator* width_rule,
                     QObject* parent)
      : QValidator(parent), limit_(limit), kind_(kind), width_(width_rule) {}

  State validate(QString& input, int& pos) const override {
    if (FieldByteLength(input, kind_) > limit_) return Invalid;
    return width_ ? width_->validate(input, pos) : Acceptable;
  }

 private:
  int limit_;
  FieldBytes kind_;
  QPointer<const QValidator> width_;
};

}  // namespace

int FieldByteLength(const QString& text, FieldBytes kind) {
  if (kind == FieldBytes::kFileSystem)
    return static_cast<int>(QStringToFs(text).size());
  const int whole = SjisByteLength(text);
  if (whole >= 0) return whole;
  int n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    qsizetype len = text.at(i).isHighSurrogate() ? 2 : 1;
    const int one = SjisByteLength(text.mid(i, len));
    n += one >= 0 ? one : 2;
    i += len - 1;
  }
  return n;
}

void LimitFieldBytes(QLineEdit* edit, int limit, FieldBytes kind) {
  if (edit == nullptr) return;
  edit->setValidator(
      new ByteLimitValidator(limit, kind, edit->validator(), edit));
}

void DropWidthRule(QLineEdit* edit) {
  if (edit == nullptr) return;
  const QValidator* rule = edit->validator();
  edit->setValidator(nullptr);
  if (rule != nullptr && rule->parent() == edit) delete rule;
  // Qt's inner margin beside the frame, given back to the text so that
  // it shows whole in a field only a few characters wide.
  edit->setTextMargins(-2, 0, -2, 0);
}

void ShowInputError(QWidget* dialog, const char* text) {
  MessageBoxRequest r;
  r.caption = "入力エラー";
  r.text = text;
  r.icon = MessageIcon::Exclamation;
  ShowMessageBox(dialog, r);
}

std::optional<std::string> ReadSjisField(QWidget* dialog, QLineEdit* edit) {
  auto bytes = QStringToSjis(edit->text());
  if (!bytes) {
    ShowInputError(dialog, "シフトJISで表せない文字が含まれています");
    edit->setFocus();
  }
  return bytes;
}

std::string ReadFsField(QLineEdit* edit) { return QStringToFs(edit->text()); }

}  // namespace zv::gui
