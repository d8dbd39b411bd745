#pragma once

#include "tavro_tinyvoca/dizione/pyre.hpp"

#include <string>
#include <vector>

// Every fixed pattern of the sentence, normaliser and token rules, in one
// table, so that the rules and the test that runs them against python3's
// re read the very same texts. The marks U+E000 to U+E006 are written as
// \u escapes, which both the translator and python3 read as the mark.
namespace tavro::tinyvoca::detail {

enum class P {
  // Sentences
  space,
  textEnd,
  sentenceEnd,
  notAnEnd,
  clauseEnd,
  // Rewrite passes
  accented,
  enDash,
  ellipsis,
  spacedMinus,
  joinedMinus,
  dash,
  without,
  with,
  notApplicable,
  comparisonSigns,
  digit,
  emoji,
  emoticon,
  // Tokens
  tokenRe,
  runs,
  letterAhead,
  hissAfter,
  replyAfter,
  capitalsRe,
  wordParts,
  tripled,
  likedRe,
  stretch,
  stretchEnd,
  // Context
  clauseSplit,
  letters,
  lettersApostrophe,
  wordAhead,
  modelBefore,
  dotHalfDay,
  daysMonth,
  mixedFractionRe,
  // Signs
  angles,
  compared,
  valueBefore,
  valueAfter,
  comparedWord,
  joinedComparison,
  figureBefore,
  figureAfter,
  letterBefore,
  letterAfter,
  comparisonWords,
  spacedComparison,
  hashNumber,
  hashCode,
  hashtag,
  about,
  ti,
  refNo,
  slashWords,
  symbolRe,
  letterPlace1,
  letterPlace2,
  letterPlace3,
  letterPlace4,
  letterPlace5,
  letterPlace6,
  letterPlace7,
  letterPlace8,
  letterPlace9,
  // Abbreviations
  dottedRe,
  abbreviationRe,
  nextWord,
  previousWord,
  capitalBefore,
  gluedRe,
  alnumRuns,
  // Addresses and inline phonetics
  inlineRe,
  address,
  addressStart,
  addressPieces,
  camelParts,
  // Figures
  formulaEnd,
  continental,
  commaAfterSign,
  commaBeforeSign,
  money,
  rangeBeforeSign,
  moneyAfter,
  cents,
  zone,
  dotTimesRe,
  clockRange,
  ratioRe,
  timeRe,
  hourRe,
  hoursRe,
  isoDate,
  isoSlashDate,
  dotDateRe,
  slashDateRe,
  monthDays,
  monthDay,
  dayMonthRe,
  phoneRe,
  shortPhone,
  versionRe,
  vVersion,
  namedVersion,
  codeRe,
  slashed,
  groupedRe,
  minusRe,
  byRe,
  timesRe,
  chatFormRe,
  decades,
  ordinalRe,
  resolution,
  percent,
  feetInches,
  feetOrInches,
  degreesRe,
  fractionRe,
  yearRange,
  range,
  timesSuffix,
  power,
  sizeRange,
  area,
  areaPlain,
  // Dates, codes and quantities
  seenDates,
  fullSlashDate,
  dayRange,
  ordinalGroup,
  digitsLetters,
  numberRe,
  decimalCommaRe,
  countedEnding,
  vulgarRe,
  // Table rows
  lineBreaks,
  columns,
  count
};

struct RulePattern {
  const char* name;
  std::u16string pattern;
  PyReOptions options;
};

// Indexed by P.
const std::vector<RulePattern>& rulePatterns();
// The same, compiled once on first use.
const PyRe& rule(P which);

// The unit patterns, which hold the unit names of the voice's tables.
struct UnitPatterns {
  std::u16string unit, dotTimesFollowing, unitAhead;
};
UnitPatterns unitPatterns(std::u16string_view unitNames);

// Pieces that rules outside the patterns need too.
extern const std::u16string_view kMonthPattern;

}  // namespace tavro::tinyvoca::detail
