#include "tavro/ui/bundled_fonts.hpp"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace tavro::ui {
namespace {

// How far the ink of a text leans to the right, as the run of x over
// height (0 upright, 0.21 for 12 degrees): the shear that, taken back off
// the picture, stands its strokes most nearly upright, which is where the
// ink piles up most in columns.
double lean(PangoFontMap* fonts, const std::string& markup) {
  constexpr int kWidth = 1200, kHeight = 200;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kHeight);
  cairo_t* cairo = cairo_create(surface);
  PangoContext* context = pango_font_map_create_context(fonts);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_from_string("Literata 48");
  pango_layout_set_font_description(layout, font);
  pango_layout_set_markup(layout, markup.c_str(), -1);
  cairo_move_to(cairo, 100, 20);
  pango_cairo_show_layout(cairo, layout);
  cairo_surface_flush(surface);

  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  double best = 0, bestScore = -1;
  for (int step = -20; step <= 80; ++step) {
    const double shear = step * 0.005;
    std::vector<double> columns(kWidth * 2, 0);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const double ink = data[y * stride + x] / 255.0;
        if (ink > 0) columns[static_cast<std::size_t>(std::lround(x + shear * y + kWidth / 2.0))] += ink;
      }
    }
    double score = 0;
    for (double column : columns) score += column * column;
    if (score > bestScore) {
      bestScore = score;
      best = shear;
    }
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  g_object_unref(context);
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);
  return best;
}

// Italic runs of the carried reading face lean visibly beyond their upright
// text, words made of letters whose italic keeps the upright's shape too.
TEST(BundledFonts, italicRunsOfTheReadingFaceAreDrawnSlanted) {
  ASSERT_TRUE(registerBundledFonts(std::filesystem::path(TAVRO_TEST_DATA_DIR) / "fonts"));
  // Registering again leans the faces no further.
  ASSERT_TRUE(registerBundledFonts(std::filesystem::path(TAVRO_TEST_DATA_DIR) / "fonts"));
  PangoFontMap* fonts = pango_cairo_font_map_new();
  for (const std::string word : {"Not", "Hot", "Not again", "Hot tea", "Nothing", "HOT"}) {
    for (const char* weight : {"normal", "bold"}) {
      const std::string upright = "<span weight=\"" + std::string(weight) + "\">" + word + "</span>";
      const std::string italic = "<span weight=\"" + std::string(weight) + "\"><i>" + word + "</i></span>";
      const double added = lean(fonts, italic) - lean(fonts, upright);
      // Between 6 and 14 degrees beyond the upright.
      EXPECT_GT(added, 0.105) << word << " (" << weight << ") leans " << added;
      EXPECT_LT(added, 0.25) << word << " (" << weight << ") leans " << added;
    }
  }
  g_object_unref(fonts);
}

}  // namespace
}  // namespace tavro::ui
