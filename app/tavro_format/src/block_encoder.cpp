#include "tavro_format/block_encoder.hpp"

#include "codec_support.hpp"
#include "tavro_format/fountain_codec.hpp"
#include "tavro_format/markdown_codec.hpp"
#include "tavro_format/project_folder.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace tavro::format {

namespace {

// Where the block that starts at begin ends: one paragraph in Markdown, a
// cue and its dialogue in Fountain.
std::size_t blockEnd(const SharedParagraphs& paragraphs, std::size_t begin, bool fountain) {
  std::size_t end = begin + 1;
  if (!fountain) return end;
  while (end < paragraphs.size() && fountain::joinsPrevious(paragraphs[end - 1]->kind(), paragraphs[end]->kind())) {
    ++end;
  }
  return end;
}

std::string encodeBlock(const SharedParagraphs& paragraphs, std::size_t begin, std::size_t end, bool fountain) {
  if (!fountain) return markdown::encodeBlock(*paragraphs[begin]);
  std::vector<const Paragraph*> block;
  for (std::size_t i = begin; i < end; ++i) block.push_back(paragraphs[i].get());
  return fountain::encodeBlock(block);
}

}  // namespace

std::string BlockEncoder::encode(const std::string& path, const SharedParagraphs& paragraphs) {
  const bool fountain = ProjectFolder::isFountain(path);
  std::lock_guard lock(mutex_);
  if (fountain != fountain_) {
    blocks_.clear();
    fountain_ = fountain;
  }
  // The kept blocks are met in their order, but for the few an edit added,
  // removed or changed: each is looked for at the place after the last one
  // found, then a little further on, and only after a long stretch of blocks
  // not found by place in an index of them all.
  constexpr std::size_t kLookAhead = 8;
  constexpr std::size_t kMissesBeforeIndex = 16;
  std::unordered_map<const Paragraph*, std::size_t> index;
  bool indexed = false;
  std::size_t place = 0;
  std::size_t misses = 0;
  std::vector<Block> blocks;
  blocks.reserve(paragraphs.size());
  for (std::size_t begin = 0; begin < paragraphs.size();) {
    const std::size_t end = blockEnd(paragraphs, begin, fountain);
    const auto first = paragraphs.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = paragraphs.begin() + static_cast<std::ptrdiff_t>(end);
    // A block taken already (a paragraph object twice in one text) has no
    // paragraphs left, so it is never the same twice.
    const auto same = [&](std::size_t at) {
      const SharedParagraphs& kept = blocks_[at].paragraphs;
      return std::equal(kept.begin(), kept.end(), first, last);
    };
    std::optional<std::size_t> found;
    for (std::size_t at = place; at < std::min(blocks_.size(), place + kLookAhead) && !found; ++at) {
      if (same(at)) found = at;
    }
    if (!found && !indexed && misses >= kMissesBeforeIndex) {
      for (std::size_t at = 0; at < blocks_.size(); ++at) {
        if (!blocks_[at].paragraphs.empty()) index.emplace(blocks_[at].paragraphs.front().get(), at);
      }
      indexed = true;
    }
    if (!found && indexed) {
      const auto known = index.find(paragraphs[begin].get());
      if (known != index.end() && same(known->second)) found = known->second;
    }
    if (found) {
      blocks.push_back(std::move(blocks_[*found]));
      blocks_[*found].paragraphs.clear();
      place = *found + 1;
      misses = 0;
    } else {
      blocks.push_back(Block{SharedParagraphs(first, last), encodeBlock(paragraphs, begin, end, fountain)});
      ++misses;
    }
    begin = end;
  }
  std::vector<std::string_view> bytes;
  bytes.reserve(blocks.size());
  for (const Block& block : blocks) bytes.emplace_back(block.bytes);
  std::string encoded = codec::joinBlocks(bytes);
  blocks_ = std::move(blocks);
  return encoded;
}

}  // namespace tavro::format
