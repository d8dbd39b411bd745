#pragma once

#include "tavro_format/document_text.hpp"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Documents encoded as their files hold them, block by block, with each
// block's bytes kept for the next encoding: encoding a document again after
// an edit costs the blocks whose paragraphs changed and a copy of the other
// blocks' bytes. A paragraph is known by its shared object, which is never
// changed (an edit makes a new one), so a block is the same as long as its
// paragraphs' objects are; holding them keeps their addresses from being
// reused by other paragraphs.
namespace tavro::format {

using SharedParagraphs = std::vector<std::shared_ptr<const Paragraph>>;

class BlockEncoder {
 public:
  // The bytes ProjectFolder::encodeText(path, text) gives for the text of
  // these paragraphs. Any thread may call it; the blocks of this call are
  // kept for the next, the others dropped.
  std::string encode(const std::string& path, const SharedParagraphs& paragraphs);

 private:
  struct Block {
    SharedParagraphs paragraphs;
    std::string bytes;
  };

  std::mutex mutex_;
  bool fountain_ = false;      // the codec of the kept blocks
  std::vector<Block> blocks_;  // in the order of the last text encoded
};

}  // namespace tavro::format
