/*
 * Encodes text by peeling off layers: the start marker, then pause markers, then phoneme groups,
 * then literal added tokens, and byte-level BPE on what remains. Each layer appends its own ids
 * and hands the stretches between its matches to the next, so ids come out in text order. The
 * encoding entry point wraps this in bos and eos. The checking entry point repeats the marker
 * rules without keeping ids, and runs the whole encoder just for texts with phoneme groups.
 */
#include "text_tokenisation.h"
#include "diagnostics.h"

#include <zezuz_utf8/utf8.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

namespace tavro::zezuz {
namespace {

// UTF-8 forms of U+E002, U+E000 and U+E001. The two default group markers serve texts checked
// against a tokenizer without phonemes, which has no inventory to take markers from.
constexpr std::string_view kStart = "\xEE\x80\x82";
constexpr std::string_view kDefaultOpen = "\xEE\x80\x80";
constexpr std::string_view kDefaultClose = "\xEE\x80\x81";
constexpr const char* kNoStart = "This checkpoint has no start token: remove the U+E002 start marker";
constexpr const char* kNoPauses = "This checkpoint has no pause tokens: remove the U+E003-U+E00A pause markers";
constexpr const char* kStartFirst = "The start marker (U+E002) must be the first character of the text, once";

// An empty needle counts as absent, since string_view::find would report it at position 0 of any
// text.
bool contains(std::string_view text, std::string_view what) {
  return !what.empty() && text.find(what) != std::string_view::npos;
}

// Position of the next pause marker (EE 80 83..8A) at or after from.
std::optional<size_t> find_pause_marker(std::string_view text, size_t from) {
  // Written as i + 2 < size because size - 2 would wrap around for texts shorter than two bytes.
  for (size_t i = from; i + 2 < text.size(); ++i) {
    const auto third = static_cast<unsigned char>(text[i + 2]);
    if (text[i] == '\xEE' && text[i + 1] == '\x80' && third >= 0x83 && third <= 0x8A) return i;
  }
  return std::nullopt;
}

// The position must come from find_pause_marker. Third byte 0x83 gives bucket 0 and 0x8A gives
// bucket 7.
size_t pause_bucket(std::string_view text, size_t at) { return static_cast<unsigned char>(text[at + 2]) - 0x83; }

std::string pause_outside_message(std::string_view text, size_t at, size_t buckets) {
  char buffer[96];
  // The third byte carries the low six bits of the code point: 0x85 - 0x80 = 5, printed as U+E005.
  std::snprintf(buffer, sizeof buffer, "Pause marker U+%04X outside the %zu pause buckets",
                0xE000u + (static_cast<unsigned char>(text[at + 2]) - 0x80u), buckets);
  return buffer;
}

// The start marker is allowed only as the first character, once.
bool start_marker_placed_well(std::string_view text) {
  return text.substr(0, 3) == kStart && text.find(kStart, 3) == std::string_view::npos;
}

std::string quote_unknown(std::string_view bytes) {
  std::string body;
  for (const utf8::DecodedChar& ch : utf8::decode(bytes)) {
    const char32_t c = ch.code_point;
    char buffer[16];
    if (c == U'\\') {
      body += "\\\\";
    } else if (c == U'\n') {
      body += "\\n";
    } else if (c == U'\r') {
      body += "\\r";
    } else if (c == U'\t') {
      body += "\\t";
    } else if (c <= 0x1F || (c >= 0x7F && c <= 0xA0) || c == 0xAD) {
      std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned>(c));
      body += buffer;
    } else if ((c >= 0xE000 && c <= 0xF8FF) || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
               (c >= 0x205F && c <= 0x206F) || c == 0x1680 || c == 0x3000 || c == 0xFEFF) {
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      body += buffer;
    } else {
      body.append(bytes.substr(ch.begin, ch.end - ch.begin));
    }
  }
  // A lone apostrophe gets double quotes, as three single quotes in a row would be unreadable.
  return bytes == "'" ? "\"" + body + "\"" : "'" + body + "'";
}

// Appends to the caller's vector through a reference, so both the tokenizer and the vector must
// outlive it. Ids pushed before a failure stay there.
class Encoder {
 public:
  Encoder(const TextTokenizer& tok, std::vector<int32_t>& ids) : tok_(tok), ids_(ids) {}

  // Recurses at most twice: once past the start marker, once for a stretch between pauses. Neither
  // kind of marker can reappear in the part handed on.
  bool with_markers(std::string_view text, std::string& error) {
    if (contains(text, kStart)) {
      if (tok_.start_id < 0) return fail(error, kNoStart);
      if (!start_marker_placed_well(text)) return fail(error, kStartFirst);
      ids_.push_back(tok_.start_id);
      return with_markers(text.substr(3), error);
    }
    if (auto first = find_pause_marker(text, 0)) {
      if (tok_.pause_ids.empty()) return fail(error, kNoPauses);
      size_t pos = 0;
      // The step expression reads the pos that the body has just moved. For "a", a pause marker
      // and "b", at is 1: "a" is encoded, the pause id pushed, pos becomes 4, and the tail "b" is
      // encoded after the loop. Since each stretch is encoded on its own, a phoneme group cannot
      // span a pause marker; its first half fails as unbalanced.
      for (auto at = first; at; at = find_pause_marker(text, pos)) {
        const size_t bucket = pause_bucket(text, *at);
        if (bucket >= tok_.pause_ids.size()) {
          return fail(error, pause_outside_message(text, *at, tok_.pause_ids.size()));
        }
        if (*at > pos && !with_markers(text.substr(pos, *at - pos), error)) return false;
        ids_.push_back(tok_.pause_ids[bucket]);
        pos = *at + 3;
      }
      return pos >= text.size() || with_markers(text.substr(pos), error);
    }
    // A lone close marker also leads to groups(), which rejects it.
    if (tok_.has_phonemes &&
        (contains(text, tok_.phonemes.open_marker) || contains(text, tok_.phonemes.close_marker))) {
      return groups(text, error);
    }
    with_added_tokens(text);
    return true;
  }

  // Takes the earliest added token at or after p and, where several start at the same place, the
  // longest: with tokens "<a" and "<a>", the text "<a>" matches the second. Contents must not be
  // empty, or p would stop advancing.
  void with_added_tokens(std::string_view text) {
    size_t p = 0;
    while (p < text.size()) {
      const AddedToken* best = nullptr;
      size_t best_at = std::string_view::npos;
      for (const AddedToken& token : tok_.added_tokens) {
        const size_t at = text.find(token.content, p);
        if (at == std::string_view::npos) continue;
        // best is set whenever at equals best_at, because at is not npos here, so the dereference
        // needs no check.
        if (at < best_at || (at == best_at && token.content.size() > best->content.size())) {
          best = &token;
          best_at = at;
        }
      }
      if (!best) break;
      span(text, p, best_at);
      // Added tokens keep their document ids; the offset is applied on output, as it is for
      // vocabulary symbols.
      ids_.push_back(best->id + tok_.offset);
      p = best_at + best->content.size();
    }
    span(text, p, text.size());
  }

 private:
  static bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
  }

  // Alternates between plain text and one marked group until no open marker is left. Group letters
  // map straight to phoneme rows and never reach the added tokens or BPE.
  bool groups(std::string_view text, std::string& error) {
    const PhonemeInventory& inv = tok_.phonemes;
    size_t p = 0;
    while (true) {
      const size_t open = text.find(inv.open_marker, p);
      const std::string_view plain = text.substr(p, open == std::string_view::npos ? std::string_view::npos : open - p);
      // A close marker before the next open one has no group to close.
      if (contains(plain, inv.close_marker)) return fail(error, "Unbalanced phoneme group markers");
      if (!plain.empty()) with_added_tokens(plain);
      if (open == std::string_view::npos) return true;

      const size_t body = open + inv.open_marker.size();
      const size_t close = text.find(inv.close_marker, body);
      // Rejects a group that is never closed, is empty, or holds another open marker, so groups do
      // not nest.
      if (close == std::string_view::npos || close == body ||
          contains(text.substr(body, close - body), inv.open_marker)) {
        return fail(error, "Unbalanced or empty phoneme group");
      }
      // Collected apart from ids_ so that one message can list all unknown phones of the group,
      // and a group with any of them adds no ids.
      std::vector<int32_t> group;
      std::vector<std::string> unknown;
      const std::string_view letters = text.substr(body, close - body);
      for (const utf8::DecodedChar& ch : utf8::decode(letters)) {
        const std::string_view bytes = letters.substr(ch.begin, ch.end - ch.begin);
        const auto it = std::find(inv.symbols.begin(), inv.symbols.end(), bytes);
        if (it == inv.symbols.end()) {
          unknown.emplace_back(bytes);
        } else {
          // The open and close rows come first: with open_id 1000, close is 1001 and symbol 0 is
          // 1002.
          group.push_back(inv.open_id + 2 + static_cast<int32_t>(it - inv.symbols.begin()));
        }
      }
      if (!unknown.empty()) return fail(error, unknown_message(unknown));
      ids_.push_back(inv.open_id);
      ids_.insert(ids_.end(), group.begin(), group.end());
      ids_.push_back(inv.close_id);
      p = close + inv.close_marker.size();
      if (p >= text.size()) return true;
    }
  }

  // Takes its own copy to sort, so that each unknown phone is listed once and in byte order,
  // however often it occurs.
  static std::string unknown_message(std::vector<std::string> unknown) {
    std::sort(unknown.begin(), unknown.end());
    unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
    std::string message = "Phones outside the inventory: [";
    for (size_t i = 0; i < unknown.size(); ++i) {
      if (i) message += ", ";
      message += quote_unknown(unknown[i]);
    }
    return message + "]";
  }

  // The piece ranges are positions in the whole text, not relative to begin.
  void span(std::string_view text, size_t begin, size_t end) {
    for (const auto& [from, to] : split_pieces(text, begin, end)) piece(text.substr(from, to - from));
  }

  // Starts with one symbol per byte and joins the adjacent pair of lowest rank until no pair has a
  // merge. With "b c" at rank 0 and "a b" at rank 1, "abc" becomes a, bc; the next pass then looks
  // up "a bc", not "a b".
  void piece(std::string_view bytes) {
    const auto& table = byte_symbols();
    std::vector<std::string> symbols;
    symbols.reserve(bytes.size());
    for (const char b : bytes) symbols.push_back(table[static_cast<unsigned char>(b)]);

    std::string key;
    while (symbols.size() >= 2) {
      int32_t best_rank = std::numeric_limits<int32_t>::max();
      size_t best = symbols.size();
      for (size_t i = 0; i + 1 < symbols.size(); ++i) {
        key.assign(symbols[i]).append(1, kMergeSeparator).append(symbols[i + 1]);
        const auto it = tok_.merges.find(key);
        // The strict comparison keeps the leftmost pair when the same merge fits in several
        // places.
        if (it != tok_.merges.end() && it->second < best_rank) {
          best_rank = it->second;
          best = i;
        }
      }
      // best still holding the size means that no pair was found.
      if (best == symbols.size()) break;
      symbols[best] += symbols[best + 1];
      symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
    for (const std::string& symbol : symbols) {
      const auto it = tok_.vocab.find(symbol);
      // A symbol without an id is reported and dropped; encoding goes on and can still succeed.
      if (it == tok_.vocab.end()) {
        diagnose("%s", "zezuz3: tokenizer: symbol not in vocab (skipped)\n");
        continue;
      }
      ids_.push_back(it->second + tok_.offset);
    }
  }

  const TextTokenizer& tok_;
  std::vector<int32_t>& ids_;
};

}  // namespace

bool tokenizer_encode(const TextTokenizer& tokenizer, std::string_view text, std::vector<int32_t>& ids,
                      std::string& error) {
  ids.assign(1, tokenizer.bos);
  if (!Encoder(tokenizer, ids).with_markers(text, error)) return false;
  ids.push_back(tokenizer.eos);
  return true;
}

// Tests start and pause markers in full before running the encoder, so an error from the encoder
// can come only from the phoneme groups and the prefix on its message holds.
std::string check_text_markers(const TextTokenizer& tok, std::string_view text) {
  const bool has_start = contains(text, kStart);
  const auto first_pause = find_pause_marker(text, 0);
  const std::string_view open = tok.has_phonemes ? std::string_view(tok.phonemes.open_marker) : kDefaultOpen;
  const std::string_view close = tok.has_phonemes ? std::string_view(tok.phonemes.close_marker) : kDefaultClose;
  const bool has_groups = contains(text, open) || contains(text, close);
  // The encoder passes these markers on as plain text when has_phonemes is false, so they are
  // refused here.
  if (has_groups && !tok.has_phonemes) {
    return "This checkpoint has no phoneme tokens: remove the U+E000 / U+E001 pronunciation groups";
  }
  if (has_start && tok.start_id < 0) return kNoStart;
  if (first_pause && tok.pause_ids.empty()) return kNoPauses;
  if (has_start && !start_marker_placed_well(text)) return kStartFirst;
  for (auto at = first_pause; at; at = find_pause_marker(text, *at + 3)) {
    if (pause_bucket(text, *at) >= tok.pause_ids.size()) {
      return pause_outside_message(text, *at, tok.pause_ids.size());
    }
  }
  if (has_groups) {
    std::vector<int32_t> scratch;
    std::string error;
    if (!Encoder(tok, scratch).with_markers(text, error)) return "Pronunciation groups: " + error;
  }
  return {};
}

}  // namespace tavro::zezuz
