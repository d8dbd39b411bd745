#include "tavro/ui/bundled_fonts.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <mutex>
#include <system_error>

namespace tavro::ui {

namespace {
// The carried Literata italics lean by 2 degrees only, so a word of letters
// whose italic keeps the upright's shape ("Not", "Hot") reads as upright
// beside a cursive "again". Those faces lean a further 7 degrees as they
// are drawn, so every italic run reads italic.
constexpr const char* kItalicLean = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="family"><string>Literata</string></test>
    <test name="slant" compare="more_eq"><const>italic</const></test>
    <edit name="matrix" mode="assign">
      <times><name>matrix</name><matrix><double>1</double><double>0.12</double><double>0</double><double>1</double></matrix></times>
    </edit>
  </match>
</fontconfig>
)";
}  // namespace

bool registerBundledFonts(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  if (!FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(folder.c_str()))) return false;
  // Once: a second rule would lean the faces twice as far.
  static std::once_flag leaned;
  std::call_once(leaned, [] {
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kItalicLean), FcTrue);
  });
  // Pango keeps the font list it read first; make it read again.
  if (auto* fontMap = pango_cairo_font_map_get_default(); PANGO_IS_FC_FONT_MAP(fontMap)) {
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap));
  }
  return true;
}

}  // namespace tavro::ui
