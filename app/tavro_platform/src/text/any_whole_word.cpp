#include "tavro_platform/text/any_whole_word.hpp"

#include "tavro_platform/text/utf16.hpp"
#include "tavro_platform/text/word_characters.hpp"

#include <algorithm>

namespace tavro::platform {
namespace {

// A character other than a word character is its own code point as a
// token; runs of word characters come after every code point.
constexpr std::uint32_t kFirstRun = 0x110000;
// A run no word holds, or a code unit that is no character: no word goes
// on through it.
constexpr std::uint32_t kNoWordsToken = UINT32_MAX;

}  // namespace

// Calls token(piece, its token, where it ends) for each run of word
// characters (its token kFirstRun, to be looked up) and each other code
// unit or character.
template <typename Token>
void AnyWholeWordFinder::readTokens(std::u16string_view text, Token token) {
  for (std::size_t at = 0; at < text.size();) {
    text::Decoded read = text::decodeUtf16(text, at);
    if (!read.wellFormed || !isWordCharacter(read.codePoint)) {
      token(text.substr(at, read.length), read.wellFormed ? read.codePoint : kNoWordsToken, at + read.length);
      at += read.length;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && read.wellFormed && isWordCharacter(read.codePoint)) {
      end += read.length;
      if (end < text.size()) read = text::decodeUtf16(text, end);
    }
    token(text.substr(at, end - at), kFirstRun, end);
    at = end;
  }
}

std::uint32_t AnyWholeWordFinder::knownRun(std::u16string_view run) const {
  const auto found = runs_.find(run);
  return found == runs_.end() ? kNoWordsToken : found->second;
}

std::uint32_t AnyWholeWordFinder::addRun(std::u16string_view run) {
  return runs_.try_emplace(std::u16string(run), static_cast<std::uint32_t>(kFirstRun + runs_.size())).first->second;
}

std::optional<std::uint32_t> AnyWholeWordFinder::next(std::uint32_t node, std::uint32_t token) const {
  const auto found = edges_.find(std::uint64_t{node} << 32 | token);
  if (found == edges_.end()) return std::nullopt;
  return found->second;
}

AnyWholeWordFinder::AnyWholeWordFinder(const std::vector<std::u16string>& words) : nodes_(1) {
  for (const std::u16string& word : words) {
    if (word.empty() || !isWordCharacter(text::decodeUtf16(word, 0).codePoint)) continue;
    std::vector<std::uint32_t> tokens;
    readTokens(word, [&](std::u16string_view piece, std::uint32_t token, std::size_t) {
      tokens.push_back(token == kFirstRun ? addRun(piece) : token);
    });
    if (std::find(tokens.begin(), tokens.end(), kNoWordsToken) != tokens.end()) continue;
    std::uint32_t node = 0;
    for (const std::uint32_t token : tokens) {
      if (std::optional<std::uint32_t> child = next(node, token)) {
        node = *child;
        continue;
      }
      const auto child = static_cast<std::uint32_t>(nodes_.size());
      nodes_.push_back({});
      nodes_[node].children.emplace_back(token, child);
      edges_.emplace(std::uint64_t{node} << 32 | token, child);
      node = child;
    }
    nodes_[node].longestWord = word.size();
  }
  // Each node's fall-back, nearer the root first, so that the fall-back of
  // the node it extends is known.
  std::vector<std::uint32_t> order{0};
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::uint32_t parent = order[i];
    for (const auto& [token, child] : nodes_[parent].children) {
      std::uint32_t fallBack = 0;
      if (parent != 0) {
        std::uint32_t at = nodes_[parent].fallBack;
        while (at != 0 && !next(at, token)) at = nodes_[at].fallBack;
        fallBack = next(at, token).value_or(0);
      }
      Node& node = nodes_[child];
      node.fallBack = fallBack;
      if (node.longestWord == 0) node.longestWord = nodes_[fallBack].longestWord;
      order.push_back(child);
    }
  }
}

std::optional<TextSpan> AnyWholeWordFinder::first(std::u16string_view text) const {
  std::optional<TextSpan> first;
  std::uint32_t node = 0;
  readTokens(text, [&](std::u16string_view piece, std::uint32_t token, std::size_t end) {
    if (token == kFirstRun) token = knownRun(piece);
    while (node != 0 && !next(node, token)) node = nodes_[node].fallBack;
    node = next(node, token).value_or(0);
    const std::size_t longest = nodes_[node].longestWord;
    if (longest == 0 || (end < text.size() && isWordCharacter(text::decodeUtf16(text, end).codePoint))) return;
    // A word found later that starts no later is the longer.
    if (!first || end - longest <= first->start) first = TextSpan{end - longest, end};
  });
  return first;
}

}  // namespace tavro::platform
