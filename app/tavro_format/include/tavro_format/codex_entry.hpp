#pragma once

#include "tavro_format/document_text.hpp"
#include "tavro_format/project_meta.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

// One codex entry (a character or a place): "codex/<id>.md", front matter
// followed by a Markdown body. A file another tool or a hand copy named
// otherwise ("codex/mara.md") holds its entry all the same.
namespace tavro::format {

struct CodexEntry {
  std::string id;
  std::string kind = "character";
  std::string name;
  std::vector<std::string> aliases;
  bool keepOutOfAi = false;
  DocumentText body;
  std::optional<Argb> color;
  std::optional<std::string> voice;
  std::optional<std::string> voiceEngine;
  // The file the entry was read from, written back there; empty for an entry
  // not written yet. Not part of the encoded text.
  std::string file;

  std::string encode() const;
  // Throws FormatException for a text without front matter, without an id,
  // or with a colour that is not hexadecimal, and DocumentTooLargeException,
  // naming the path, for a body that no document may hold: the body is
  // read by the one decoder of the documents Write opens.
  static CodexEntry decode(const std::string& text, const std::string& path);

  // Equal encoded texts.
  bool operator==(const CodexEntry& other) const { return encode() == other.encode(); }
};

// The twelve colours given to new characters, in order.
extern const std::array<Argb, 12> characterPalette;
// The palette colour used least among the given ones, first in palette order.
Argb nextCharacterColor(const std::vector<std::optional<Argb>>& colours);

}  // namespace tavro::format
