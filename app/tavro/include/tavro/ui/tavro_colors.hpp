#pragma once

#include "tavro/ui/tavro_theme_kind.hpp"

#include <cstdint>
#include <string>

// The thirteen colours of a look, by role. Every view takes its colours
// from here, never from literal values.
namespace tavro::ui {

struct Rgb {
  std::uint8_t red, green, blue;

  static constexpr Rgb hex(std::uint32_t value) {
    return Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value)};
  }
  bool operator==(const Rgb&) const = default;
};

struct TavroColors {
  Rgb page;              // background of screens and bars
  Rgb raised;            // cards, sheets, raised containers
  Rgb ink;               // main text
  Rgb inkMuted;          // secondary text
  Rgb rule;              // lines, borders, indicators
  Rgb red;               // accent; errors; removed text
  Rgb blue;              // primary accent; added text
  Rgb green;             // tertiary accent
  Rgb amber;             // attention marks, highlights
  Rgb muted;             // muted tone, as inkMuted
  Rgb inverseSurface;    // snack bars, chips
  Rgb onInverseSurface;  // text on inverseSurface
  Rgb tint;              // light tint of the page

  bool operator==(const TavroColors&) const = default;
};

namespace detail {
constexpr TavroColors makeColors(std::uint32_t page, std::uint32_t raised, std::uint32_t ink, std::uint32_t inkMuted,
                                 std::uint32_t rule, std::uint32_t red, std::uint32_t blue, std::uint32_t green,
                                 std::uint32_t amber, std::uint32_t tint) {
  // muted, inverseSurface and onInverseSurface repeat other roles.
  return TavroColors{Rgb::hex(page), Rgb::hex(raised), Rgb::hex(ink),   Rgb::hex(inkMuted), Rgb::hex(rule),
                     Rgb::hex(red),  Rgb::hex(blue),   Rgb::hex(green), Rgb::hex(amber),    Rgb::hex(inkMuted),
                     Rgb::hex(ink),  Rgb::hex(page),   Rgb::hex(tint)};
}
}  // namespace detail

inline constexpr TavroColors kPaperColors = detail::makeColors(0xF7F4EE, 0xFFFDF8, 0x1E1B18, 0x6B6257, 0xE4DDD0,
                                                               0xA33B2B, 0x2B4C7E, 0x2F6B4F, 0xB7791F, 0xEFEAE0);
inline constexpr TavroColors kLightColors = detail::makeColors(0xFFFFFF, 0xF7F7F5, 0x1A1A1A, 0x5E5E5E, 0xE2E2E2,
                                                               0xA33B2B, 0x2B4C7E, 0x2F6B4F, 0x9A6412, 0xF0F0F0);
inline constexpr TavroColors kDarkColors = detail::makeColors(0x1A1816, 0x24211E, 0xECE6DA, 0xB0A797, 0x3A3530,
                                                              0xE07A66, 0x9AB4DD, 0x7FC4A0, 0xE0B060, 0x24211E);
inline constexpr TavroColors kSepiaColors = detail::makeColors(0xF1E7D0, 0xF8F0DC, 0x3B2F22, 0x6A5843, 0xDCCDAE,
                                                               0x9A3526, 0x2B4C7E, 0x2F6B4F, 0x8E5E12, 0xE8DCC0);

inline const TavroColors& colorsFor(TavroThemeKind kind) {
  switch (kind) {
    case TavroThemeKind::paper: return kPaperColors;
    case TavroThemeKind::light: return kLightColors;
    case TavroThemeKind::dark: return kDarkColors;
    case TavroThemeKind::sepia: return kSepiaColors;
  }
  return kPaperColors;
}

// "#rrggbb", or "rgba(r,g,b,a)" when partly transparent, for style sheets.
std::string cssColor(Rgb colour, double opacity = 1.0);

}  // namespace tavro::ui
