#pragma once

#include "tavro/ui/tavro_colors.hpp"
#include "tavro/ui/tavro_theme_kind.hpp"

#include <chrono>
#include <string>

namespace Gtk {
class Widget;
}

// A look made into what GTK draws with: the colours, whether it is a dark
// scheme, and the style sheet generated from the colours.
namespace tavro::ui {

struct TavroTheme {
  TavroThemeKind kind;
  TavroColors colors;
  bool dark;
  std::string css;
};

TavroTheme buildTheme(TavroThemeKind kind);

// Makes theme the look of every window on the default screen, replacing the
// look applied before; over `change` the colours move from the old look's
// to the new one's (at once when zero).
void applyTheme(const TavroTheme& theme, std::chrono::milliseconds change = std::chrono::milliseconds(0));

// The colours of the look that applies to context; the paper look before
// any was applied.
TavroColors colors(const Gtk::Widget& context);

}  // namespace tavro::ui
