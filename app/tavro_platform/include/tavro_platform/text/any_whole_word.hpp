#pragma once

#include "tavro_platform/text/regex.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Where the first of many literal words stands whole in a text (as
// WholeWordsFinder finds one), in one reading of the text however many
// words there are: a character's name of 16,000 words, each looked for
// alone, read the text once for each of them.
namespace tavro::platform {

class AnyWholeWordFinder {
 public:
  // Words that begin with a word character, matched case for case; others
  // are never found.
  explicit AnyWholeWordFinder(const std::vector<std::u16string>& words);

  // The whole occurrence of any of the words that starts first, the
  // longest of those that start there; none when no word stands whole.
  std::optional<TextSpan> first(std::u16string_view text) const;

 private:
  // Words and text are read as tokens: a run of word characters, which a
  // whole word never starts or ends inside of, is one token, and each other
  // character is one. The words' tokens make a trie, matched against the
  // text's tokens with a fall-back link at each node (Aho and Corasick's
  // automaton), so each token of the text is read once.
  struct Node {
    std::uint32_t fallBack = 0;   // the node of the longest proper end of this node's tokens
    std::size_t longestWord = 0;  // the longest word ending here, in code units; 0 for none
    std::vector<std::pair<std::uint32_t, std::uint32_t>> children;  // token, node
  };

  struct RunHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view run) const { return std::hash<std::u16string_view>{}(run); }
  };

  template <typename Token>
  static void readTokens(std::u16string_view text, Token token);
  std::uint32_t knownRun(std::u16string_view run) const;
  std::uint32_t addRun(std::u16string_view run);
  std::optional<std::uint32_t> next(std::uint32_t node, std::uint32_t token) const;

  std::unordered_map<std::u16string, std::uint32_t, RunHash, std::equal_to<>> runs_;
  std::unordered_map<std::uint64_t, std::uint32_t> edges_;  // node << 32 | token, to the node it leads to
  std::vector<Node> nodes_;
};

}  // namespace tavro::platform
