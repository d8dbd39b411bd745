// A project's title as the projects list and Manage's card show it: where a
// character holds more marks than a character may carry, each long one is
// cut to the marks a long one starts past, the rest of the title kept.
#include "tavro/ui/library/library_rows.hpp"

#include "../view_test_support.hpp"

#include <tavro_platform/text/character_length.hpp>

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>

namespace tavro::ui::library {
namespace {

// "a" and `marks` accents over it.
std::string accented(std::size_t marks) {
  std::string letter = "a";
  for (std::size_t i = 0; i < marks; ++i) letter += "\u0301";
  return letter;
}

TEST(LibraryRows, ATitlesLabelShowsALongCharacterCutWhereItHoldsMoreThanACharacterMayCarry) {
  testing::ensureGtk();
  constexpr std::size_t kMost = platform::kLongestCharacter;
  constexpr std::size_t kCut = platform::kLongCharacter;
  const struct {
    const char* what;
    std::string title;
    std::string shown;
  } cases[] = {
      {"a plain title", "Harbour Lights", "Harbour Lights"},
      {"a character of the most code points", "Harbour " + accented(kMost - 1), "Harbour " + accented(kMost - 1)},
      {"a character of one more", "Harbour " + accented(kMost) + " Lights",
       "Harbour " + accented(kCut - 1) + " Lights"},
      {"a letter of 39,900 accents", accented(39'900) + " Lights", accented(kCut - 1) + " Lights"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<Gtk::Label> label(titleLabel(c.title));
    const std::string shown = label->get_text().raw();
    // Compared whole, told by their lengths: a title of 80,000 bytes.
    EXPECT_TRUE(shown == c.shown) << "shows " << shown.size() << " bytes, where " << c.shown.size() << " were meant";
  }
}

}  // namespace
}  // namespace tavro::ui::library
