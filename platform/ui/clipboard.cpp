// The clipboard on QClipboard; registered formats are MIME types of their own.
#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <map>

namespace ui {

namespace {
// Puts text, pictures and program-defined bytes on Qt's clipboard and reads them back. A table of
// names and numbers, shared by the whole process, links each registered format to a MIME type, so
// a format must be registered before bytes can be stored or read under its number. The setters
// replace the whole contents, so several forms of one copy must go through set_clipboard in one
// call.
std::map<std::string, unsigned>& formats() {
  static std::map<std::string, unsigned> f;
  return f;
}
// Searches by number; an unregistered one gives an empty string, which callers take as a refusal.
QString mime_of(unsigned format) {
  for (const auto& [name, n] : formats())
    if (n == format) return "application/x-quotix-" + QString::fromStdString(name);
  return {};
}
QClipboard* board() {
  return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}
}  // namespace

bool set_clipboard_text(const std::string& text) {
  QClipboard* c = board();
  if (!c) return false;
  c->setText(QString::fromStdString(text));
  return true;
}

std::string clipboard_text() {
  QClipboard* c = board();
  return c ? c->text().toStdString() : std::string();
}

bool clipboard_has_text() {
  QClipboard* c = board();
  return c && c->mimeData() && c->mimeData()->hasText();
}

// Entries are not removed, so the table's size gives an unused number: the first name gets 0xC000,
// the third 0xC002.
unsigned register_clipboard_format(const std::string& name) {
  auto it = formats().find(name);
  if (it != formats().end()) return it->second;
  // Numbers above the predefined formats' range, as the program expects of registered ones.
  const unsigned n = 0xC000u + static_cast<unsigned>(formats().size());
  formats()[name] = n;
  return n;
}

bool set_clipboard_data(unsigned format, const std::vector<unsigned char>& bytes) {
  return set_clipboard("", {ClipboardData{format, bytes}});
}

bool set_clipboard(const std::string& text, const std::vector<ClipboardData>& data, const QImage& image) {
  QClipboard* c = board();
  if (!c) return false;
  for (const ClipboardData& d : data)
    if (mime_of(d.format).isEmpty()) return false;
  auto* all = new QMimeData;
  if (!text.empty()) all->setText(QString::fromStdString(text));
  for (const ClipboardData& d : data)
    all->setData(mime_of(d.format), QByteArray(reinterpret_cast<const char*>(d.bytes.data()),
                                               static_cast<qsizetype>(d.bytes.size())));
  if (!image.isNull()) all->setImageData(image);
  // The clipboard takes ownership of the object, so it must not be deleted here.
  c->setMimeData(all);
  return true;
}

QImage clipboard_image() {
  QClipboard* c = board();
  return c ? c->image() : QImage();
}

bool clipboard_has(unsigned format) {
  QClipboard* c = board();
  const QString mime = mime_of(format);
  return c && !mime.isEmpty() && c->mimeData() && c->mimeData()->hasFormat(mime);
}

std::vector<unsigned char> clipboard_data(unsigned format) {
  // This check also covers a missing application, so board() is not null below.
  if (!clipboard_has(format)) return {};
  const QByteArray b = board()->mimeData()->data(mime_of(format));
  return std::vector<unsigned char>(b.begin(), b.end());
}

}  // namespace ui
