#pragma once

#include <array>
#include <string>
#include <string_view>

// The four looks the author chooses from in the settings, stored by name.
// No GTK here: the settings below the views store and read the kind.
namespace tavro::ui {

enum class TavroThemeKind { paper, light, dark, sepia };

inline constexpr std::array<TavroThemeKind, 4> kAllThemeKinds{TavroThemeKind::paper, TavroThemeKind::light,
                                                              TavroThemeKind::dark, TavroThemeKind::sepia};

inline std::string_view themeKindName(TavroThemeKind kind) {
  switch (kind) {
    case TavroThemeKind::paper: return "paper";
    case TavroThemeKind::light: return "light";
    case TavroThemeKind::dark: return "dark";
    case TavroThemeKind::sepia: return "sepia";
  }
  return "paper";
}

// What the settings show.
inline std::string_view themeKindLabel(TavroThemeKind kind) {
  switch (kind) {
    case TavroThemeKind::paper: return "Paper";
    case TavroThemeKind::light: return "Light";
    case TavroThemeKind::dark: return "Dark";
    case TavroThemeKind::sepia: return "Sepia";
  }
  return "Paper";
}

inline bool isDarkTheme(TavroThemeKind kind) { return kind == TavroThemeKind::dark; }

// An unknown or missing name gives the paper look.
inline TavroThemeKind themeKindFromName(std::string_view name) {
  for (TavroThemeKind kind : kAllThemeKinds) {
    if (themeKindName(kind) == name) return kind;
  }
  return TavroThemeKind::paper;
}

}  // namespace tavro::ui
