#include "tavro/ui/bundled_fonts.hpp"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace tavro::ui {
namespace {

// Every character beyond ASCII that a string of the interface's sources
// holds, written out or as a \u escape, with a file that holds it.
std::map<char32_t, std::string> interfaceCharacters(const std::filesystem::path& folder) {
  std::map<char32_t, std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string name = entry.path().filename().string();
    bool inString = false;
    bool inComment = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (inComment) {
        if (c == '\n') inComment = false;
        continue;
      }
      if (!inString) {
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') inComment = true;
        if (c == '"') inString = true;
        if (c == '\'' && i + 2 < text.size()) i += text[i + 1] == '\\' ? 2 : 1;  // a character constant
        continue;
      }
      if (c == '"' || c == '\n') {
        inString = false;
      } else if (c == '\\' && i + 5 < text.size() && text[i + 1] == 'u') {
        found.emplace(static_cast<char32_t>(std::stoul(text.substr(i + 2, 4), nullptr, 16)), name);
        i += 5;
      } else if (c == '\\') {
        ++i;
      } else if (static_cast<unsigned char>(c) >= 0xC0) {
        const gunichar character = g_utf8_get_char_validated(text.data() + i, static_cast<gssize>(text.size() - i));
        if (character != static_cast<gunichar>(-1) && character != static_cast<gunichar>(-2)) {
          found.emplace(static_cast<char32_t>(character), name);
        }
      }
    }
  }
  return found;
}

// Characters that lay out without a glyph in the face, with every font
// fontconfig knows to fall back on.
int missingGlyphs(PangoContext* context, const char* face, char32_t character) {
  char utf8[8] = {};
  g_unichar_to_utf8(static_cast<gunichar>(character), utf8);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_from_string(face);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, utf8, -1);
  const int missing = pango_layout_get_unknown_glyphs_count(layout);
  pango_font_description_free(font);
  g_object_unref(layout);
  return missing;
}

bool drawnWithoutGlyph(char32_t character) {
  // Marks and controls that lay out in another character's place, or not at all.
  return g_unichar_iszerowidth(static_cast<gunichar>(character)) ||
         g_unichar_type(static_cast<gunichar>(character)) == G_UNICODE_CONTROL ||
         g_unichar_type(static_cast<gunichar>(character)) == G_UNICODE_FORMAT ||
         g_unichar_isspace(static_cast<gunichar>(character));
}

// Every symbol the interface writes (the AI's sparkle, the ornaments, the
// arrows) has a glyph in a font the program carries or the setup installs,
// in the faces the interface and the reading text use.
TEST(InterfaceGlyphs, everyCharacterTheInterfaceWritesHasAGlyph) {
  ASSERT_TRUE(registerBundledFonts(std::filesystem::path(TAVRO_TEST_DATA_DIR) / "fonts"));
  const std::map<char32_t, std::string> characters = interfaceCharacters(TAVRO_UI_SOURCE_DIR);
  ASSERT_TRUE(characters.count(U'\u2728')) << "the sources' strings were not read";
  PangoFontMap* fonts = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(fonts);
  for (const char* face : {"Inter 12", "Literata 12"}) {
    for (const auto& [character, file] : characters) {
      if (drawnWithoutGlyph(character)) continue;
      EXPECT_EQ(missingGlyphs(context, face, character), 0)
          << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(character) << " (in " << file
          << ") has no glyph in " << face << " or any installed font";
    }
  }
  g_object_unref(context);
  g_object_unref(fonts);
}

}  // namespace
}  // namespace tavro::ui
