#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Python-style regular expressions over UTF-16 text. A pattern in the
// subset of Python's syntax that the text rules use is translated once into
// the platform engine's dialect (with Python's meaning of $, ., \d, \w, \s,
// \b and its case equivalences, since the engine runs case-sensitively) and
// compiled. Bad patterns throw FormatException with the pattern as source;
// a match that exceeds the engine's limits throws platform::RegexError.
namespace tavro::tinyvoca {

struct PyReOptions {
  bool ascii = false;       // Python's ASCII flag
  bool ignoreCase = false;  // Python's IGNORECASE
};

class PyMatch;

class PyRe {
 public:
  explicit PyRe(std::u16string_view pattern, PyReOptions options = {});

  static std::u16string translate(std::u16string_view pattern, PyReOptions options = {});

  std::optional<PyMatch> search(std::u16string_view text) const;
  std::optional<PyMatch> match(std::u16string_view text, std::size_t pos = 0) const;
  std::optional<PyMatch> fullmatch(std::u16string_view text) const;
  bool hasMatch(std::u16string_view text) const;
  std::vector<std::u16string> findall(std::u16string_view text) const;
  std::vector<PyMatch> finditer(std::u16string_view text) const;
  std::vector<std::u16string> split(std::u16string_view text) const;
  std::u16string sub(std::u16string_view text, const std::function<std::u16string(const PyMatch&)>& replace) const;
  std::u16string subTemplate(std::u16string_view text, std::u16string_view replacement) const;

 private:
  friend class PyMatch;
  struct Compiled;
  std::shared_ptr<Compiled> compiled_;
};

// One match. It refers to the searched text, which must outlive it.
class PyMatch {
 public:
  std::size_t start(std::size_t group = 0) const;  // npos when the group took no part
  std::size_t end(std::size_t group = 0) const;
  // The group's text, or none when it took no part.
  std::optional<std::u16string_view> group(std::size_t index) const;
  // The group's text; a group that took no part is an error (throws).
  std::u16string_view operator[](std::size_t index) const;
  // The group's text, or an empty text when it took no part.
  std::u16string_view text(std::size_t index = 0) const;
  std::optional<std::u16string_view> named(std::u16string_view name) const;
  std::size_t groupCount() const { return spans_.size() / 2 - 1; }
  // \0 to \9 become the group's text; nothing else is special.
  std::u16string expand(std::u16string_view replacement) const;
  std::u16string_view searched() const { return text_; }

 private:
  friend class PyRe;
  PyMatch(std::shared_ptr<const PyRe::Compiled> compiled, std::u16string_view text)
      : compiled_(std::move(compiled)), text_(text) {}
  std::shared_ptr<const PyRe::Compiled> compiled_;
  std::u16string_view text_;
  std::vector<std::size_t> spans_;  // start and end of the match, then of each group
};

// Python's re.escape: the result, read back as a pattern, matches the text.
std::u16string pyEscape(std::u16string_view text);

}  // namespace tavro::tinyvoca
