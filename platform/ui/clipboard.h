// The clipboard: text, program-registered formats (bytes under a name) and pictures.
#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace ui {

bool set_clipboard_text(const std::string& text);
// "" when the clipboard holds no text.
std::string clipboard_text();
bool clipboard_has_text();

// A format number for a name (the same name gives the same number; never 0).
unsigned register_clipboard_format(const std::string& name);
// Replaces the clipboard's contents with bytes in a registered format.
bool set_clipboard_data(unsigned format, const std::vector<unsigned char>& bytes);
bool clipboard_has(unsigned format);
std::vector<unsigned char> clipboard_data(unsigned format);

// Bytes in a registered format.
struct ClipboardData {
  unsigned format = 0;
  std::vector<unsigned char> bytes;
};
// Replaces the clipboard's contents with several forms of one copy at once, so that a reader
// finds each of them: the text (left out when empty), the data, and the picture (left out when
// null). False, with the clipboard unchanged, for a format that was not registered.
bool set_clipboard(const std::string& text, const std::vector<ClipboardData>& data,
                   const QImage& image = QImage());
// The picture on the clipboard; a null image when there is none.
QImage clipboard_image();

}  // namespace ui
