#pragma once

// The AI's sparkle (U+2728) that begins a text is drawn as the assistant's
// icon, as its bar shows it: no face of the interface has the character,
// and the symbol face it would fall back on draws it in strokes that break
// apart at the interface's sizes.

#include <string>
#include <string_view>

namespace Gtk {
class Box;
class Image;
class Label;
}  // namespace Gtk

namespace tavro::ui {

inline constexpr const char* kSparkleIcon = "starred-symbolic";

// The text without the sparkle and space it begins with, if it does.
std::string withoutSparkle(std::string_view text);
bool startsWithSparkle(std::string_view text);

// The sparkle's icon, at the size of the text beside it.
Gtk::Image* makeSparkle();
// A row of the sparkle and the label, which shows the text without it.
Gtk::Box* sparkleRow(Gtk::Label& label, std::string_view text);

}  // namespace tavro::ui
