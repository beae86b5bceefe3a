#include "ui-support/gui/sjis_codec.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "foundation/core/sjis_bytes.h"

namespace zv::gui {

namespace {

// Unicode forms that have a code page 932 twin but no mapping of their own.
QString ToCp932Forms(QString text) {
  static constexpr struct {
    char16_t from, to;
  } kMap[] = {{0x301C, 0xFF5E}, {0x2212, 0xFF0D}, {0x2014, 0x2015},
              {0x2016, 0x2225}, {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1},
              {0x00AC, 0xFFE2}};
  for (const auto& m : kMap) text.replace(QChar(m.from), QChar(m.to));
  return text;
}

}  // namespace

QString SjisToQString(std::string_view bytes) {
  // A fresh decoder each time: its error state is sticky.
  QStringDecoder decoder("Shift_JIS", QStringConverter::Flag::Stateless);
  if (!decoder.isValid())
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  // The decoder keeps a lead byte at the very end waiting for its trail;
  // here the text is complete, so such a byte is one broken character.
  std::size_t whole = bytes.size();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!IsSjisLead(static_cast<unsigned char>(bytes[i]))) continue;
    if (i + 1 == bytes.size()) whole = i;
    ++i;
  }
  QString out = decoder.decode(QByteArrayView(bytes.data(), qsizetype(whole)));
  if (whole != bytes.size()) out.append(QChar(QChar::ReplacementCharacter));
  return out;
}

std::optional<std::string> QStringToSjis(const QString& text) {
  QStringEncoder encoder("Shift_JIS", QStringConverter::Flag::Stateless);
  if (!encoder.isValid()) return std::nullopt;
  const QByteArray out = encoder.encode(ToCp932Forms(text));
  if (encoder.hasError()) return std::nullopt;
  return out.toStdString();
}

int SjisByteLength(const QString& text) {
  const auto bytes = QStringToSjis(text);
  return bytes ? int(bytes->size()) : -1;
}

QString FsToQString(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

std::string QStringToFs(const QString& text) {
  return QFile::encodeName(text).toStdString();
}

}  // namespace zv::gui
