#pragma once

#include "tavro_scriv/storage.hpp"

#include <map>
#include <optional>
#include <string>

// Scrivener keeps a document's linked comments and footnotes outside its
// RTF, in a comments file beside the content; the RTF marks each commented
// span with a link to the comment's identifier.
namespace tavro::scriv {

struct ScrivComment {
  std::u16string identifier;  // as written in the file
  std::u16string text;        // plain text
  bool footnote = false;      // a linked footnote rather than a comment

  bool operator==(const ScrivComment&) const = default;
};

// Keyed by the identifier in upper case.
using ScrivComments = std::map<std::u16string, ScrivComment>;

// The comments of a comments file. A missing, empty or malformed file has none.
ScrivComments parseComments(const std::optional<Bytes>& bytes);

}  // namespace tavro::scriv
