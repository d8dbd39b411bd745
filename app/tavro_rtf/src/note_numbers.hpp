#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "old_numbering.hpp"

// The numbers of a document's footnotes and endnotes, as its formatting
// words set them ("\ftnstart", "\ftnnrlc", "\aftnnar"...), counted as the
// references to them come: each kind counts on its own, from its own start.
namespace tavro::rtf {

class NoteNumbers {
 public:
  // Takes a word that sets a kind's first number or the form of its
  // numbers; false for any other word.
  bool apply(std::string_view word, std::optional<std::int64_t> parameter);

  // The number of the next footnote or endnote, counted.
  std::u16string next(bool endnote);

 private:
  struct Kind {
    OldNumbering::Format format = OldNumbering::Format::decimal;
    int start = 1;
    int counted = 0;
  };
  Kind footnotes_;
  Kind endnotes_;
};

}  // namespace tavro::rtf
