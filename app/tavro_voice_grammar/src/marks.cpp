/*
 * Maps punctuation marks both ways: from a Mark to the text that is typed, and from spoken words
 * to a Mark. markForPhrase scans the table that spokenMarks holds, and two predicates sort marks
 * into groups. Several phrases may name one mark, as "full stop" and "period" both give
 * Mark::period.
 */
#include <tavro_voice_grammar/marks.hpp>

namespace tavro::voice {

std::u16string markText(Mark mark) {
  switch (mark) {
    case Mark::comma: return u",";
    case Mark::period: return u".";
    case Mark::question: return u"?";
    case Mark::exclamation: return u"!";
    case Mark::colon: return u":";
    case Mark::semicolon: return u";";
    case Mark::dash: return u"\u2014";
    case Mark::hyphen: return u"-";
    case Mark::ellipsis: return u"\u2026";
    case Mark::quoteToggle: return u"\"";
    case Mark::openQuote: return u"\u201C";
    case Mark::closeQuote: return u"\u201D";
    case Mark::apostrophe: return u"\u2019";
    case Mark::openBracket: return u"(";
    case Mark::closeBracket: return u")";
  }
  // Reached when mark equals none of the cases, so such a value types nothing.
  return u"";
}

bool isQuoteOrBracket(Mark mark) {
  return mark == Mark::quoteToggle || mark == Mark::openQuote || mark == Mark::closeQuote ||
         mark == Mark::openBracket || mark == Mark::closeBracket;
}

bool isStrippable(Mark mark) {
  // Dashes, hyphens, apostrophes, quotes and brackets are left out and so answer false.
  return mark == Mark::comma || mark == Mark::period || mark == Mark::question || mark == Mark::exclamation ||
         mark == Mark::colon || mark == Mark::semicolon || mark == Mark::ellipsis;
}

const std::vector<SpokenMark>& spokenMarks() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<SpokenMark> table{
      {{u"exclamation", u"mark"}, Mark::exclamation},
      {{u"exclamation", u"point"}, Mark::exclamation},
      {{u"question", u"mark"}, Mark::question},
      {{u"full", u"stop"}, Mark::period},
      {{u"dot", u"dot", u"dot"}, Mark::ellipsis},
      {{u"open", u"quote"}, Mark::openQuote},
      {{u"close", u"quote"}, Mark::closeQuote},
      {{u"end", u"quote"}, Mark::closeQuote},
      {{u"open", u"bracket"}, Mark::openBracket},
      {{u"close", u"bracket"}, Mark::closeBracket},
      {{u"semi", u"colon"}, Mark::semicolon},
      {{u"comma"}, Mark::comma},
      {{u"period"}, Mark::period},
      {{u"colon"}, Mark::colon},
      {{u"semicolon"}, Mark::semicolon},
      {{u"dash"}, Mark::dash},
      {{u"hyphen"}, Mark::hyphen},
      {{u"ellipsis"}, Mark::ellipsis},
      {{u"quote"}, Mark::quoteToggle},
      {{u"unquote"}, Mark::closeQuote},
      {{u"apostrophe"}, Mark::apostrophe},
  };
  return table;
}

// Compares the whole list: {"open", "quote"} gives openQuote, not the quoteToggle that "quote"
// alone gives. An extra word or an empty list gives nullopt.
std::optional<Mark> markForPhrase(const std::vector<std::u16string>& norms) {
  for (const auto& entry : spokenMarks()) {
    if (entry.words == norms) return entry.mark;
  }
  return std::nullopt;
}

}  // namespace tavro::voice
