#pragma once

#include "tavro_format/document_text.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

namespace tavro::format::fuzz {

// A document read from outside, written and read again, keeps every
// paragraph's id, kind and text. The writer may still settle where emphasis
// starts (white space at a run's edges goes outside its markers), so the
// document read back is the one check for exactness: it writes and reads
// again to itself, and to the same bytes. readBack gives the text each
// paragraph reads back as (its own, unless the codec says otherwise).
template <typename Decode, typename Encode, typename ReadBack>
void checkRoundTrip(const DocumentText& document, Decode decode, Encode encode, ReadBack readBack) {
  const std::string written = encode(document);
  const DocumentText again = decode(written);
  if (again.paragraphs().size() != document.paragraphs().size()) std::abort();
  for (std::size_t i = 0; i < document.paragraphs().size(); ++i) {
    const Paragraph& before = document.paragraphs()[i];
    const Paragraph& after = again.paragraphs()[i];
    if (after.id() != before.id() || after.kind() != before.kind() || after.plainText() != readBack(before)) {
      std::abort();
    }
  }
  const std::string rewritten = encode(again);
  if (rewritten != written || !(decode(rewritten) == again)) std::abort();
}

template <typename Decode, typename Encode>
void checkRoundTrip(const DocumentText& document, Decode decode, Encode encode) {
  checkRoundTrip(document, decode, encode, [](const Paragraph& paragraph) { return paragraph.plainText(); });
}

}  // namespace tavro::format::fuzz
