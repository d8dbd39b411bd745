// How much text the PDF's layout gives HarfBuzz to shape, counted where
// Pango hands it over: a paragraph of one word far wider than the text
// column costs about what a paragraph of words of the same length does,
// where each line of such a word shaped the rest of it again.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <hb.h>

#include "sample_manuscripts.hpp"
#include "tavro_export/pdf.hpp"

namespace {

std::size_t shapedCharacters = 0;

}  // namespace

// Pango shapes through this; the program's own definition stands in front
// of HarfBuzz's, counts and hands on.
extern "C" void hb_shape(hb_font_t* font, hb_buffer_t* buffer, const hb_feature_t* features, unsigned int count) {
  using Shape = void (*)(hb_font_t*, hb_buffer_t*, const hb_feature_t*, unsigned int);
  static const auto harfBuzz = reinterpret_cast<Shape>(dlsym(RTLD_NEXT, "hb_shape"));
  shapedCharacters += hb_buffer_get_length(buffer);
  harfBuzz(font, buffer, features, count);
}

namespace tavro::exporting {
namespace {

using namespace testing;
using K = ScriptElementKind;

const auto kNow = std::chrono::sys_days{std::chrono::year{2026} / 1 / 2};

std::size_t charactersShapedToRender(const ExportManuscript& m) {
  static const StandardPdfFonts fonts = StandardPdfFonts::load(TAVRO_EXPORT_FONTS);
  shapedCharacters = 0;
  renderPdf(m, std::nullopt, fonts, kNow);
  return shapedCharacters;
}

// The longest paragraph an import makes: one word and a short one, and as
// many letters in words of seven.
const std::u16string kLongWord = std::u16string(39'994, u'x') + u" moon ";
std::u16string wordsAsLong() {
  std::u16string words;
  while (words.size() < kLongWord.size()) words += u"xxxxxxx ";
  return words;
}

TEST(PdfShaping, AWordWiderThanTheColumnIsShapedAboutAsOftenAsWords) {
  struct Case {
    const char* name;
    std::function<ExportManuscript(const std::u16string&)> holding;
  };
  const Case cases[] = {
      {"prose paragraph",
       [](const std::u16string& text) {
         return manuscript({{u"D", false, 0, {para(text)}}});
       }},
      {"script action",
       [](const std::u16string& text) {
         ExportManuscript m = screenplay();
         m.documents[0].blocks = {script(K::action, text)};
         return m;
       }},
  };
  for (const Case& c : cases) {
    const std::size_t words = charactersShapedToRender(c.holding(wordsAsLong()));
    const std::size_t word = charactersShapedToRender(c.holding(kLongWord));
    ASSERT_GE(words, kLongWord.size()) << c.name;
    EXPECT_LE(word, 8 * words) << c.name << ": " << word << " characters shaped for the word, " << words
                               << " for words";
  }
}

}  // namespace
}  // namespace tavro::exporting
