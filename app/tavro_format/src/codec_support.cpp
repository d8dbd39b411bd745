#include "codec_support.hpp"

#include "tavro_format/ids.hpp"
#include "codec_text.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/char_class.hpp>
#include <tavro_text/find_units.hpp>

namespace tavro::format::codec {
namespace {

// The text with every "\r\n" made "\n".
std::u16string normaliseLineEnds(std::u16string text) {
  constexpr std::u16string_view crlf = u"\r\n";
  std::size_t pair = text.find(crlf);
  if (pair == std::u16string::npos) return text;
  // Each stretch after a "\r\n" moves up over the "\r"s dropped so far.
  std::size_t to = pair;
  while (pair != std::u16string::npos) {
    std::size_t from = pair + 1;
    pair = text.find(crlf, from);
    std::size_t length = (pair == std::u16string::npos ? text.size() : pair) - from;
    std::char_traits<char16_t>::move(text.data() + to, text.data() + from, length);
    to += length;
  }
  text.resize(to);
  return text;
}

}  // namespace

std::u16string fileText(std::string_view utf8) {
  std::u16string text = codec_text::toUtf16(utf8);
  // Most files have no "\r" at all, which a byte search tells quickly.
  if (utf8.find('\r') == std::string_view::npos) return text;
  return normaliseLineEnds(std::move(text));
}

bool isPatternSpace(char16_t c) { return text::isEcmaScriptWhiteSpace(c); }

std::string joinBlocks(const std::vector<std::string_view>& blocks) {
  if (blocks.empty()) return "";
  std::size_t size = 0;
  for (std::string_view block : blocks) size += block.size() + 2;
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i > 0) out += "\n\n";
    out += blocks[i];
  }
  out += '\n';
  return out;
}

std::vector<std::u16string_view> splitBlocks(std::u16string_view text) {
  std::vector<std::u16string_view> blocks;
  std::size_t blockStart = 0;
  for (std::size_t i = text::findAsciiUnit(text, 0, "\n"); i < text.size();
       i = text::findAsciiUnit(text, i + 1, "\n")) {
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

std::string IdAssigner::assign(std::optional<std::u16string_view> id) {
  if (id) {
    std::string given = platform::toUtf8(*id);
    if (taken_.insert(given).second) return given;
  }
  std::string fresh = newParagraphId(taken_);
  taken_.insert(fresh);
  return fresh;
}

}  // namespace tavro::format::codec
