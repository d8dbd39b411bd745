#include "tavro_format/errors.hpp"

#include "tavro_format/bytes.hpp"
#include "tavro_format/document_text.hpp"

#include <tavro_platform/text/character_length.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

namespace tavro::format {

std::string quotedPart(std::string_view value) {
  constexpr std::size_t kMostCharacters = 40;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < value.size(); ++at) {
    // A character starts at every byte that does not continue a UTF-8 sequence.
    if ((static_cast<unsigned char>(value[at]) & 0xC0) == 0x80) continue;
    if (characters++ == kMostCharacters) return std::string(value.substr(0, at)) + "\u2026";
  }
  return std::string(value);
}

WriteVerificationException::WriteVerificationException(std::string path, std::string reason)
    : std::runtime_error("Write verification failed for " + path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

FileChangedSinceBaseException::FileChangedSinceBaseException(std::string path)
    : std::runtime_error(path + " changed since it was read"), path_(std::move(path)) {}

StructureException::StructureException(const std::string& message)
    : std::runtime_error("StructureException: " + message), message_(message) {}

namespace {
std::string tooLongClause() {
  return " is longer than " + std::to_string(platform::kMaxParagraphLength / 1000) +
         ",000 characters, more than Tavro keeps as one";
}
std::string partOf(const std::string& part, const std::string& title) {
  const std::string named = "“" + platform::shownInSentence(title.empty() ? "Untitled" : title) + "”";
  if (part == "title") return "The title " + named;
  if (part == "keyword") return "A keyword of " + named;
  return "The " + part + " of " + named;
}
}  // namespace

NodeTextTooLongException::NodeTextTooLongException(const std::string& part, const std::string& title)
    : StructureException(partOf(part, title) + tooLongClause() + "."),
      reason_((part == "keyword" ? "a keyword" : "its " + part) + tooLongClause()) {}

SymbolicLinkException::SymbolicLinkException(const std::string& path, const std::string& link)
    : std::runtime_error(path == link ? "The project's " + path +
                                            " is a symbolic link, and links inside a project folder are not followed."
                                      : "The project's " + path + " lies inside " + link +
                                            ", which is a symbolic link, and links inside a project folder are not "
                                            "followed."),
      path_(path) {}

NotAFileException::NotAFileException(const std::string& path)
    : FormatException("The project's " + path +
                      " is not an ordinary file (it is a pipe, a device or a socket), so it "
                      "is left unopened.") {}

FileTooLargeException::FileTooLargeException(const std::string& path)
    : FormatException("The project's " + path + " is larger than " + std::to_string(maxProjectFileBytes >> 20) +
                      " MiB, too large for a project file, so it is neither read nor kept in snapshots.") {}

DocumentTooLargeException::DocumentTooLargeException(const std::string& path, const std::string& title, Excess excess)
    : FormatException((title.empty() ? "The project's " + path : "“" + title + "” (" + path + ")") + " holds " +
                      held(excess) + "."),
      path_(path),
      excess_(excess) {}

std::string DocumentTooLargeException::held(Excess excess) {
  switch (excess) {
    case Excess::paragraphs:
      return "more than " + std::to_string(kMaxDocumentParagraphs / 1000) +
             ",000 paragraphs, more than Tavro opens as one document";
    case Excess::paragraphLength:
      return "a paragraph of more than " + std::to_string(platform::kMaxParagraphLength / 1000) +
             ",000 characters, more than Tavro lays out as one paragraph";
    case Excess::characterLength: return platform::characterTooLongPhrase();
  }
  return {};
}

}  // namespace tavro::format
