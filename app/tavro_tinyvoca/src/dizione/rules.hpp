#pragma once

#include "rule_patterns.hpp"
#include "tavro_tinyvoca/dizione/normalizer.hpp"
#include "tavro_tinyvoca/dizione/pyre.hpp"
#include "tavro_tinyvoca/dizione/tokens.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The normaliser's rule families, one file each: the passes of rewrite
// (normalizer.cpp), signs and comparisons (signs.cpp), abbreviations
// (abbreviations.cpp), the figure chain (figures.cpp) with its money,
// times and dates (figure_dates.cpp), codes (figure_codes.cpp) and
// quantities (figure_quantities.cpp), on the context of context.cpp.
namespace tavro::tinyvoca::detail {

using Text = std::u16string;
using View = std::u16string_view;
using WordSet = std::unordered_set<Text>;

// The private-use marks the passes leave for each other and the tokenizer.
constexpr char16_t kSpellOpen = 0xE000;
constexpr char16_t kSpellClose = 0xE001;
constexpr char16_t kInlineMark = 0xE003;
constexpr char16_t kInlineBase = 0xE100;
constexpr char16_t kInlineLast = 0xF8FF;
constexpr char16_t kFormulaEnd = 0xE004;
constexpr char16_t kAngleGuard = 0xE005;
constexpr char16_t kComparedMark = 0xE006;

// Context shared by the rule families (none reads or changes state).
Text spelled(View text);
bool startsUpper(View text);
std::size_t skipSpace(View text, std::size_t start);
std::size_t back(View text, std::size_t position, std::size_t count);
std::vector<Text> before(View text, std::size_t position, std::size_t count = 4);
std::optional<Text> identifier(View text, std::size_t position);
WordSet words(View text);
std::vector<Text> splitOn(View text, char16_t separator);
Text rstripChars(View text, View characters);
Text replaceAll(View text, View from, View to);
bool contains(const WordSet& set, View word);
// A period that an abbreviation absorbed ends the sentence when only white
// space follows, or a capitalised sentence starter.
bool sentenceEndsAt(View text, std::size_t position);
// A measure between "a" or "an" and the noun it describes ("a 90° angle",
// "a 6 ft fence"), whose unit is said in the singular.
bool attributive(View text, std::size_t start, std::size_t end);
Text mixedFraction(const PyMatch& m);
int monthNumber(View written);
View monthName(int month);

const WordSet& sentenceStarters();
const WordSet& capitalWords();

struct UnitWords {
  Text singular, plural;
};

class Rules {
 public:
  Rules(WordTest isWord, const TableTexts& tables);
  Text rewrite(View text);
  std::vector<Token> tokens(View text);

  // How one word token becomes words (word_tokens.cpp).
  std::vector<Word> wordTokens(View token, bool shouting, View previous, bool letterAhead, bool sentenceStart) const;
  static std::vector<Word> chatWords(View spoken, View written);
  static bool reply(const std::vector<Token>& tokens, std::size_t at);
  static std::vector<Text> unstretched(View word);

  // Passes of rewrite, also for the tests of each family.
  Text signs(View text);
  Text markComparisons(View text);
  Text figures(View text);

 private:
  struct Abbreviation {
    Text kind, expansion;
  };

  // One pass: a failure (a match beyond the engine's limits) leaves the
  // text as the pass found it.
  static Text guarded(View text, const std::function<Text(View)>& pass);
  Text sub(P which, View text, const std::function<Text(const PyMatch&)>& rule) const;
  Text subTemplate(P which, View text, View replacement) const;

  Text accents(View text);
  Text inlineItem(const PyMatch& m);
  Text addressWords(const PyMatch& m) const;
  Text spokenAddress(View address) const;
  Text addressPart(View part) const;
  std::vector<Word> partWords(const std::vector<Text>& parts, bool camel) const;
  void readHisses(std::vector<Token>& tokens, const std::vector<std::size_t>& positions) const;
  Text plainLetter(char32_t cp) const;
  Text dayRangeWords(const PyMatch& m) const;

  // Signs
  Text namedLetters(View text) const;
  Text joinedComparisons(View text) const;
  Text comparedWords(const PyMatch& m, View words) const;

  // Abbreviations
  bool readsAsWord(View word) const;
  Text dotted(const PyMatch& m) const;
  Text abbreviation(const PyMatch& m) const;
  Text glued(const PyMatch& m) const;

  // Figures
  Text moneyWords(const PyMatch& m) const;
  Text amountWords(View symbol, View whole, View fraction, View scale) const;
  Text dotTimes(const PyMatch& m) const;
  Text ratio(const PyMatch& m) const;
  Text time(const PyMatch& m) const;
  Text halfDayWords(const PyMatch& m, View dotted, View plain) const;
  void analyseDates(View text);
  std::optional<Text> date(int month, int day, View yearText, bool longForm = false) const;
  std::optional<Text> shortDate(const PyMatch& m) const;
  Text dotDate(const PyMatch& m) const;
  Text slashDate(const PyMatch& m) const;
  Text daysOfMonth(const PyMatch& m) const;
  Text dayMonth(const PyMatch& m) const;
  Text phone(const PyMatch& m) const;
  Text code(const PyMatch& m) const;
  std::optional<Text> codeWords(const std::vector<Text>& parts, const PyMatch& m) const;
  Text grouped(const PyMatch& m) const;
  Text chatForm(const PyMatch& m) const;
  Text square(const PyMatch& m) const;
  Text measure(const PyMatch& m) const;
  Text vulgar(const PyMatch& m) const;
  Text fraction(const PyMatch& m) const;
  Text number(const PyMatch& m) const;
  bool counted(View text, std::size_t index) const;
  const UnitWords* unitFor(View unit) const;

  WordTest isWord_;
  std::map<Text, Abbreviation> abbreviations_;
  std::map<Text, UnitWords> unitWords_;
  std::map<Text, UnitWords> exactUnits_;
  std::map<Text, Text> chat_;
  WordSet alone_;
  std::map<Text, Text> endings_;
  // The inline pronunciations of the text being rewritten, by index.
  std::vector<std::pair<Text, Phones>> inlined_;
  Text unitNames_;
  std::optional<PyRe> unit_, dotTimesFollowing_, unitAhead_;
  mutable std::unordered_map<char32_t, Text> plainCache_;
  bool dayFirst_ = false;
  bool sawFullDate_ = false;
};

Text digitGroups(const std::vector<Text>& groups, View zero = u"zero");
Text alnum(View text, View zero = u"zero");
Text decimalComma(View text);
Text asciiNumber(std::int64_t value);

}  // namespace tavro::tinyvoca::detail
