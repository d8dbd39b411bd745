#pragma once

#include "tavro_format/document_text.hpp"

#include <random>
#include <string>
#include <vector>

// Random documents of the kinds the editor holds, built from characters and
// line starts that have a meaning in Markdown or Fountain.
namespace tavro::format::testing {

class DocumentGenerator {
 public:
  explicit DocumentGenerator(unsigned seed) : random_(seed) {}

  DocumentText document(const std::vector<ParagraphKind>& kinds, bool formatted);
  std::u16string text();

 private:
  std::size_t below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }

  std::mt19937 random_;
};

}  // namespace tavro::format::testing
