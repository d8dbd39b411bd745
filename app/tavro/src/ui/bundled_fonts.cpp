#include "tavro/ui/bundled_fonts.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <system_error>

namespace tavro::ui {

bool registerBundledFonts(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  if (!FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(folder.c_str()))) return false;
  // Pango keeps the font list it read first; make it read again.
  if (auto* fontMap = pango_cairo_font_map_get_default(); PANGO_IS_FC_FONT_MAP(fontMap)) {
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap));
  }
  return true;
}

}  // namespace tavro::ui
