#pragma once

#include <memory>
#include <string_view>

// A quick look at a document file's bytes before it is decoded: most files
// of a project hold no match, and reading the bytes costs far less than
// decoding the Markdown or Fountain and matching paragraph by paragraph.
namespace tavro::data {

class SearchPrefilter {
 public:
  // The query as the author typed it; case-insensitive matching folds case
  // as the search itself does.
  SearchPrefilter(std::string_view query, bool caseSensitive);

  // False only when no paragraph of a Markdown or Fountain file with these
  // bytes can hold a match. Bytes that are not UTF-8 give true, so that
  // decoding reports them as it always has. Safe to call from any thread.
  bool mayMatch(std::string_view fileBytes) const;

 private:
  struct Compiled;
  std::shared_ptr<const Compiled> compiled_;  // none when every file may match
};

}  // namespace tavro::data
