// The clipboard: text and program-registered formats (bytes under a name).
#pragma once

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

}  // namespace ui
