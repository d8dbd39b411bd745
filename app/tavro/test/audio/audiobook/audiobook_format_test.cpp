/*
 * Checks how titles become file names: safeFileTitle cleans and shortens a title, and the two file
 * functions join the cleaned title with the folder, the extension and, for chapters, a number.
 */
#include <tavro/audio/audiobook/audiobook_format.hpp>

#include <tavro_text/utf.hpp>

#include <gtest/gtest.h>

namespace tavro::audio {
namespace {

TEST(SafeFileTitle, MakesTitlesFitForFileNames) {
  const std::string eighty(80, 'a');
  const std::string clef = "\xF0\x9D\x84\x9E";  // U+1D11E, a surrogate pair in UTF-16
  struct Case {
    std::string title;
    std::string safe;
  };
  // Cutting comes before the last trim: 79 letters and " bcd" cut at 80 units end in a space,
  // which then goes, leaving 79.
  const Case cases[] = {
      {"Chapter One", "Chapter One"},
      {"  Who? / What: \"Why\"  ", "Who What Why"},
      {"a\\b*c<d>e|f", "a b c d e f"},
      {"Line\tone\nline\x01two", "Line one line two"},
      {"Wide\xE2\x80\x83space\xC2\xA0here", "Wide space here"},
      {"?*:|", "Untitled"},
      {"", "Untitled"},
      {eighty + "bcd", eighty},
      {std::string(79, 'a') + " bcd", std::string(79, 'a')},
      // The pair would straddle the 80th unit, so it goes whole.
      {std::string(79, 'a') + clef + "z", std::string(79, 'a')},
      {std::string(78, 'a') + clef + "z", std::string(78, 'a') + clef},
  };
  for (const auto& [title, safe] : cases) {
    const std::string got = safeFileTitle(title);
    EXPECT_EQ(got, safe) << title;
    EXPECT_TRUE(text::isValidUtf8(got)) << title;
    // The limit counts UTF-16 units, not bytes: 78 letters and the clef are 82 bytes but exactly
    // 80 units, so they fit.
    EXPECT_LE(text::utf8ToUtf16(got).size(), 80u) << title;
  }
}

TEST(AudiobookFiles, NumberChaptersToTheWidthOfTheirCount) {
  struct Case {
    int index;
    int count;
    std::string file;
  };
  // The index is printed as given, from 0. Counts of 1, 5 and 10 pad to two digits, 100 and 2000
  // to three, and a longer index such as 1200 is never cut.
  const Case cases[] = {
      {0, 1, "/out/00 Night.flac"},     {4, 5, "/out/04 Night.flac"},     {9, 10, "/out/09 Night.flac"},
      {0, 100, "/out/000 Night.flac"},  {99, 100, "/out/099 Night.flac"}, {1200, 2000, "/out/1200 Night.flac"},
      {7, 2000, "/out/007 Night.flac"},
  };
  for (const auto& [index, count, file] : cases) {
    EXPECT_EQ(chapterAudiobookFile("/out", index, count, "Night", AudiobookFormat::flac), file) << index;
  }
  EXPECT_EQ(chapterAudiobookFile("/out", 2, 5, "A/B?", AudiobookFormat::opus), "/out/02 A B.opus");
  EXPECT_EQ(chapterAudiobookFile("/out", 2, 5, "///", AudiobookFormat::mp3), "/out/02 Untitled.mp3");
  // The colon and the space after it collapse into one space.
  EXPECT_EQ(singleAudiobookFile("/out", "The Harbour: a Tale", AudiobookFormat::mp3), "/out/The Harbour a Tale.mp3");
}

}  // namespace
}  // namespace tavro::audio
