#include "codec_support.hpp"

#include "tavro_format/ids.hpp"
#include "unicode.hpp"

namespace tavro::format::codec {

std::u16string normaliseLineEnds(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    out += text[i];
  }
  return out;
}

bool isPatternSpace(char16_t c) { return c != 0x85 && unicode::isWhiteSpace(c); }

std::vector<std::u16string_view> splitBlocks(std::u16string_view text) {
  std::vector<std::u16string_view> blocks;
  std::size_t blockStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\n') continue;
    // The separator runs to the last "\n" of the white space after i.
    std::size_t end = i + 1, lastNewline = 0;
    while (end < text.size() && isPatternSpace(text[end])) {
      if (text[end] == u'\n') lastNewline = end;
      ++end;
    }
    if (lastNewline == 0) continue;
    blocks.push_back(text.substr(blockStart, i - blockStart));
    blockStart = lastNewline + 1;
    i = lastNewline;
  }
  blocks.push_back(text.substr(blockStart));
  return blocks;
}

bool isAcceptedId(std::u16string_view id) {
  if (id.size() < 4 || id.size() > 12) return false;
  for (char16_t c : id) {
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'))) return false;
  }
  return true;
}

std::string IdAssigner::assign(const std::optional<std::u16string>& id) {
  std::string chosen;
  if (id) chosen = unicode::toUtf8(*id);
  if (!id || taken_.contains(chosen)) chosen = newParagraphId(taken_);
  taken_.insert(chosen);
  return chosen;
}

}  // namespace tavro::format::codec
