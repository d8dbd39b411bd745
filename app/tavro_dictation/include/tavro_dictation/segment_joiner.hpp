#pragma once

#include <set>
#include <string>

// Fits a recognised text to the document before the caret: doubled
// punctuation collapses, a stray leading comma goes, sentences inside start
// with a capital, and the first word is capitalised or lower-cased after
// what precedes it, keeping the capitals of names, acronyms and "I".
namespace tavro::dictation {

// ",," to ",", ", ." to ".", ". ." to "." (an ellipsis stays), "?." to "?",
// and no space before punctuation.
std::string collapseDoubledPunctuation(const std::string& text);

std::string joinMoonshineSegment(const std::string& text, const std::set<std::string>& vocabulary,
                                 const std::string& precedingText);

// The preceding text and vocabulary that segments are joined with.
struct MoonshineSegmentJoiner {
  std::string precedingText;
  std::set<std::string> vocabulary;

  std::string preview(const std::string& text) const { return joinMoonshineSegment(text, vocabulary, precedingText); }
};

}  // namespace tavro::dictation
