/*
 * Builds document nodes, compares them by value and makes ids for new ones. A block type lives in
 * the metadata as an attribution, so reading it takes a key lookup and a check of the stored type.
 * Node equality includes the metadata, where attributions are matched by sameAttribution() rather
 * than by pointer.
 */
#include "tavro_editor_kit/node.hpp"

#include <array>
#include <random>

namespace tavro::editor_kit {

Node Node::paragraph(std::string id, AttributedText text, Metadata metadata) {
  return Node{std::move(id), true, "paragraph", std::move(text), std::move(metadata)};
}

Node Node::block(std::string id, std::string kind) { return Node{std::move(id), false, std::move(kind), {}, {}}; }

// Null covers both a missing key and a value of another type; blockTypeId() turns either into
// "paragraph", even for a block node.
AttributionPtr Node::blockType() const {
  const auto found = metadata.find(kBlockTypeKey);
  if (found == metadata.end()) return nullptr;
  const auto* attribution = std::get_if<AttributionPtr>(&found->second);
  return attribution != nullptr ? *attribution : nullptr;
}

std::string Node::blockTypeId() const {
  const auto type = blockType();
  return type ? type->id() : "paragraph";
}

bool sameMetadata(const Metadata& a, const Metadata& b) {
  if (a.size() != b.size()) return false;
  for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
    // The pairwise walk relies on equal metadata iterating in the same order. Comparing the
    // variant indexes here keeps the std::get below from throwing.
    if (left->first != right->first || left->second.index() != right->second.index()) return false;
    const auto* leftAttribution = std::get_if<AttributionPtr>(&left->second);
    if (leftAttribution != nullptr) {
      if (!sameAttribution(*leftAttribution, std::get<AttributionPtr>(right->second))) return false;
    } else if (left->second != right->second) {
      return false;
    }
  }
  return true;
}

bool Node::operator==(const Node& other) const {
  return id == other.id && isText == other.isText && kind == other.kind && text == other.text &&
         sameMetadata(metadata, other.metadata);
}

std::string newNodeId() {
  // One generator per thread needs no lock and is seeded once, on the thread's first call.
  thread_local std::mt19937_64 generator{[] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }()};
  std::array<unsigned char, 16> bytes{};
  for (auto& byte : bytes) byte = static_cast<unsigned char>(generator() & 0xFF);
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char digits[] = "0123456789abcdef";
  std::string id;
  id.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Gives groups of 8-4-4-4-12 digits: 32 digits and 4 dashes fill the 36 reserved characters.
    if (i == 4 || i == 6 || i == 8 || i == 10) id.push_back('-');
    id.push_back(digits[bytes[i] >> 4]);
    id.push_back(digits[bytes[i] & 0x0F]);
  }
  return id;
}

}  // namespace tavro::editor_kit
