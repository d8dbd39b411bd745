#pragma once

#include "tavro_tinyvoca/dizione/symbols.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

// What the normaliser hands the dictionary: words to pronounce and the
// punctuation marks between them, in text order.
namespace tavro::tinyvoca {

struct Word {
  std::u16string text;           // lower-case form to pronounce
  bool joined = false;           // glued to the word before (a hyphen, a part of one written word)
  std::u16string written;        // the form as written
  bool spelled = false;          // read letter by letter
  std::optional<Phones> phones;  // fixed by the normaliser; nothing is looked up
  bool operator==(const Word&) const = default;
};

struct Punct {
  std::u16string mark;  // one of punctuationMarks()
  bool operator==(const Punct&) const = default;
};

using Token = std::variant<Word, Punct>;

}  // namespace tavro::tinyvoca
