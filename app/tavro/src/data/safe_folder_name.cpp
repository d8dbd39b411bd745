/*
 * Makes a folder name from a project title by dropping or replacing what a file system or file
 * manager may trip over, and by bounding its length. It does not look at which folders exist, so
 * two titles may give the same name.
 */
#include "tavro/data/project_repository.hpp"

#include "white_space.hpp"

#include <tavro_platform/text/hidden_characters.hpp>
#include <tavro_platform/text/utf16.hpp>

namespace tavro::data {

namespace {

// Counted in UTF-16 units, not in bytes of the UTF-8 result.
constexpr std::size_t maxFolderNameUnits = 60;

bool refusedInFolderNames(char16_t c) {
  return platform::isControlCharacter(c) || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' ||
         c == u'"' || c == u'<' || c == u'>' || c == u'|';
}

std::u16string trimmed(std::u16string_view text) {
  std::size_t start = 0, end = text.size();
  while (start < end && text[start] == u' ') ++start;
  while (end > start && text[end - 1] == u' ') --end;
  return std::u16string(text.substr(start, end - start));
}

}  // namespace

std::string ProjectRepository::safeFolderName(std::string_view title) {
  std::u16string folded;
  bool inSpace = false;
  for (char16_t c : platform::toUtf16(title)) {
    if (platform::isDirectionControl(c)) continue;
    // A run of refused characters and white space becomes one space: "a: / b" gives "a b".
    if (refusedInFolderNames(c) || isWhiteSpace(c)) {
      if (!inSpace) folded += u' ';
      inSpace = true;
    } else {
      folded += c;
      inSpace = false;
    }
  }
  // A name that starts with a dot makes a folder the author's file manager hides.
  std::u16string_view shown = folded;
  while (!shown.empty() && (shown.front() == u'.' || shown.front() == u' ')) shown.remove_prefix(1);
  std::u16string name = trimmed(shown);
  // Trimmed again, as the cut may fall just after a space.
  if (name.size() > maxFolderNameUnits) name = trimmed(name.substr(0, platform::clampOffset(name, maxFolderNameUnits)));
  return name.empty() ? "Untitled" : platform::toUtf8(name);
}

}  // namespace tavro::data
