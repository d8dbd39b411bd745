/*
 * Keeps one format, start and count for footnotes and another for endnotes. Formatting words
 * change the settings through apply(), and each call of next() uses up one number, so it must be
 * called once per reference, in text order.
 */
#include "note_numbers.hpp"

#include <algorithm>
#include <utility>

namespace tavro::rtf {
namespace {

// Word's own bound on a note's number.
constexpr int kMostNoteNumber = 32767;

using NoteFormat = OldNumbering::Format;

// The forms after "ftnn" and "aftnn"; Chicago's marks are written in figures.
constexpr std::pair<std::string_view, NoteFormat> kNoteForms[] = {
    {"ar", NoteFormat::decimal},     {"alc", NoteFormat::lowerLetter}, {"auc", NoteFormat::upperLetter},
    {"rlc", NoteFormat::lowerRoman}, {"ruc", NoteFormat::upperRoman},  {"chi", NoteFormat::decimal},
};

}  // namespace

// Strips the word step by step: "aftnnrlc" selects endnotes, loses "a", "ftn" and "n", and leaves
// "rlc" for lower-case Roman.
bool NoteNumbers::apply(std::string_view word, std::optional<std::int64_t> parameter) {
  Kind* kind = &footnotes_;
  if (word.starts_with("aftn")) {
    kind = &endnotes_;
    word.remove_prefix(1);
  }
  if (!word.starts_with("ftn")) return false;
  word.remove_prefix(3);
  if (word == "start") {
    // Clamping before the cast keeps a huge parameter from overflowing int.
    kind->start = static_cast<int>(std::clamp<std::int64_t>(parameter.value_or(1), 0, kMostNoteNumber));
    return true;
  }
  if (!word.starts_with("n")) return false;
  word.remove_prefix(1);
  for (const auto& [name, format] : kNoteForms) {
    if (word != name) continue;
    kind->format = format;
    return true;
  }
  return false;
}

std::u16string NoteNumbers::next(bool endnote) {
  Kind& kind = endnote ? endnotes_ : footnotes_;
  // With start 5 the notes get 5, 6, 7. Past the bound the number repeats, and capping the count
  // keeps the sum within int.
  const int n = std::min(kind.start + kind.counted, kMostNoteNumber);
  kind.counted = std::min(kind.counted + 1, kMostNoteNumber);
  return formattedCount(n, kind.format);
}

}  // namespace tavro::rtf
