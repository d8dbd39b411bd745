/*
 * Fills a TextTokenizer from two JSON documents: one with the vocabulary, merges and added tokens,
 * the other with the ids of the marker rows. The tokenizer document has to be read first, because
 * reading it resets the whole record, marker fields included, and stores the offset, bos and eos
 * that the marker document is compared with. Both refuse overly deep nesting before parsing and
 * report failure as false with a message.
 */
#include "text_tokenizer.h"

#include <zezuz_utf8/utf8.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace tavro::zezuz {
namespace {

using nlohmann::json;

bool fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// A model file's documents nest a few levels; one nested far deeper is
// refused before it is parsed, since copying or comparing such a value
// recurses once a level and would run off the stack.
constexpr int kMaxJsonDepth = 256;

// Counts open brackets outside strings, without judging whether the JSON is valid. A stray closing
// bracket can take depth below zero, but the parser then rejects the document.
bool nests_too_deep(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// The document as an object, or false with the error named after what.
bool parse_object(std::string_view text, const char* what, json& doc, std::string& error) {
  if (nests_too_deep(text)) {
    return fail(error, std::string(what) + ": arrays and objects nest more than " + std::to_string(kMaxJsonDepth) +
                           " levels deep");
  }
  // With exceptions off, bad syntax yields a discarded value, which is no object either; both
  // cases end in the same message.
  doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
  return doc.is_object() || fail(error, std::string(what) + ": invalid JSON");
}

// Counts characters, not bytes, so a three-byte marker passes. The encoder compares group letters
// one decoded character at a time, and a longer symbol could never match.
bool is_one_char(const std::string& s) { return utf8::decode(s).size() == 1; }

constexpr std::string_view kStartMarker = "\xEE\x80\x82";
constexpr std::string_view kIdMismatch = "SuperBPE ID convention mismatch";

// Marker i must be U+E003 + i, since the encoder derives the bucket from the third byte and never
// looks at the document's markers.
bool pause_marker_ok(const std::string& marker, size_t i) {
  return marker.size() == 3 && marker[0] == '\xEE' && marker[1] == '\x80' &&
         static_cast<unsigned char>(marker[2]) == 0x83 + i;
}

// The marker document's checks; JSON lookups may throw, which the caller reports.
bool read_marker_document(TextTokenizer& tok, const json& doc, std::string_view text, uint32_t text_vocab,
                          uint32_t text_extra_tokens, std::string& error) {
  if (doc.at("kind").get<std::string>() != "superbpe") return fail(error, std::string(kIdMismatch));
  // text_vocab includes the ids below the offset: a vocab_size of 1000 needs a text_vocab of 1004.
  if (doc.at("offset").get<int64_t>() != 4 || doc.at("bos").get<int64_t>() != 2 || doc.at("eos").get<int64_t>() != 3 ||
      doc.at("vocab_size").get<int64_t>() + 4 != static_cast<int64_t>(text_vocab) || tok.offset != 4 || tok.bos != 2 ||
      tok.eos != 3) {
    return fail(error, std::string(kIdMismatch));
  }

  // Cleared once the id convention holds, so a failure further down leaves a tokenizer without
  // markers rather than with those of an earlier document.
  tok.has_phonemes = false;
  tok.phonemes = PhonemeInventory{};
  tok.start_id = -1;
  tok.pause_ids.clear();
  tok.pause_seconds.clear();
  tok.first_extra_id = -1;
  tok.extra_rows = 0;

  // A key set to null counts as not declared.
  auto declared = [&](const char* key) { return doc.contains(key) && !doc.at(key).is_null(); };
  const int64_t vocab_rows = text_vocab;
  // base is the id of the first marker row, taken from the first declared section in the order
  // phonemes, start, pauses. The row counts then place each later section. With open_id 1010 and 3
  // symbols, phonemes take 1010 to 1014, start must be 1015 and the pauses run from 1016.
  int64_t base = 0, phoneme_rows = 0, start_rows = 0, pause_count = 0;

  PhonemeInventory inventory;
  const bool has_phonemes = declared("phonemes");
  if (has_phonemes) {
    const json& p = doc.at("phonemes");
    inventory.open_marker = p.at("open_marker").get<std::string>();
    inventory.close_marker = p.at("close_marker").get<std::string>();
    inventory.open_id = p.at("open_id").get<int32_t>();
    inventory.close_id = p.at("close_id").get<int32_t>();
    inventory.symbols = p.at("symbols").get<std::vector<std::string>>();
    // Row text_vocab is the padding row, so markers begin above it. Widening to 64 bits keeps
    // open_id + 1 from overflowing.
    if (!(inventory.open_id > vocab_rows && inventory.close_id == int64_t{inventory.open_id} + 1)) {
      return fail(error, "Phoneme token IDs must follow the text padding row (and any edit marker rows)");
    }
    bool ok = is_one_char(inventory.open_marker) && is_one_char(inventory.close_marker);
    for (size_t i = 0; ok && i < inventory.symbols.size(); ++i) {
      const std::string& s = inventory.symbols[i];
      // The search must find the symbol at its own index, so duplicates fail; the encoder takes
      // the first match and would never emit the second one's id.
      ok = is_one_char(s) && s != inventory.open_marker && s != inventory.close_marker &&
           std::find(inventory.symbols.begin(), inventory.symbols.begin() + i, s) == inventory.symbols.begin() + i;
    }
    if (!ok) return fail(error, "Invalid phoneme symbols");
    base = inventory.open_id;
    // Two more rows for the open and close markers.
    phoneme_rows = static_cast<int64_t>(inventory.symbols.size()) + 2;
  }

  int32_t start_id = -1;
  if (declared("start")) {
    const json& s = doc.at("start");
    // Without phonemes the start row is itself the first marker row, so the equation below holds
    // by itself and the lower bound is what gets tested.
    if (!has_phonemes) base = s.at("id").get<int32_t>();
    if (s.at("marker").get<std::string>() != kStartMarker) return fail(error, "Invalid start marker");
    start_id = s.at("id").get<int32_t>();
    if (!(base > vocab_rows && start_id == base + phoneme_rows)) {
      return fail(error, "Start token ID must follow the phoneme rows");
    }
    start_rows = 1;
  }

  std::vector<int32_t> pause_ids;
  std::vector<double> pause_seconds;
  if (declared("pauses")) {
    const json& p = doc.at("pauses");
    // Read before the list is checked; at(0) throws on an empty list, and the caller turns that
    // into an error.
    if (!has_phonemes && start_rows == 0) base = p.at("ids").at(0).get<int32_t>();
    pause_ids = p.at("ids").get<std::vector<int32_t>>();
    pause_seconds = p.at("seconds").get<std::vector<double>>();
    const auto markers = p.at("markers").get<std::vector<std::string>>();
    // Ids, seconds and markers are parallel lists, so their lengths must agree. Eight is the
    // number of pause characters the encoder recognises.
    bool ok = !pause_ids.empty() && pause_ids.size() <= 8 && markers.size() == pause_ids.size() &&
              pause_seconds.size() == pause_ids.size();
    for (size_t i = 0; ok && i < markers.size(); ++i) ok = pause_marker_ok(markers[i], i);
    if (!ok) return fail(error, "Invalid pause markers");
    bool follows = base > vocab_rows;
    for (size_t i = 0; follows && i < pause_ids.size(); ++i) {
      follows = pause_ids[i] == base + phoneme_rows + start_rows + static_cast<int64_t>(i);
    }
    if (!follows) return fail(error, "Pause token IDs must follow the start row");
    pause_count = static_cast<int64_t>(pause_ids.size());
  }

  // The embedding's last row is text_vocab + text_extra_tokens, and the last marker must sit
  // there. With base 1010 and 5 + 1 + 2 rows the last id is 1017, which fits a text_vocab of 1004
  // with 13 extra rows. When no markers are declared, any number of extra rows is accepted.
  const int64_t total = phoneme_rows + start_rows + pause_count;
  if (total > 0 && base + total - 1 != vocab_rows + int64_t{text_extra_tokens}) {
    return fail(error,
                "Phoneme / start / pause tokens do not match text_extra_tokens (they must be the "
                "last extra rows)");
  }

  // Stored after all checks have passed, so that a rejected document leaves no half-set markers.
  if (has_phonemes) {
    tok.phonemes = std::move(inventory);
    tok.has_phonemes = true;
  }
  tok.start_id = start_id;
  tok.pause_ids = std::move(pause_ids);
  tok.pause_seconds = std::move(pause_seconds);
  tok.first_extra_id = total > 0 ? static_cast<int32_t>(base) : -1;
  tok.extra_rows = static_cast<int32_t>(total);
  tok.spec_text = std::string(text);
  return true;
}

}  // namespace

// Resets the record first; after a failure it may hold part of the document.
bool read_tokenizer_json(TextTokenizer& tok, std::string_view text, int32_t offset, int32_t bos, int32_t eos,
                         std::string& error) {
  tok = TextTokenizer{};
  tok.offset = offset;
  tok.bos = bos;
  tok.eos = eos;

  json doc;
  if (!parse_object(text, "tokenizer", doc, error)) return false;
  const auto model = doc.find("model");
  if (model == doc.end() || !model->is_object()) return fail(error, "tokenizer: model.type is not BPE");
  // A missing type counts as an empty string; a type that is not a string is no BPE either.
  const auto type = model->find("type");
  if (type == model->end() || !type->is_string() || *type != "BPE") {
    return fail(error, "tokenizer: model.type is not BPE");
  }
  const auto vocab = model->find("vocab");
  const auto merges = model->find("merges");
  if (vocab == model->end() || !vocab->is_object() || merges == model->end() || !merges->is_array()) {
    return fail(error, "tokenizer: missing vocab/merges");
  }

  for (const auto& [key, value] : vocab->items()) {
    if (!value.is_number_integer()) return fail(error, "tokenizer: non-integer vocab id");
    tok.vocab[key] = static_cast<int32_t>(value.get<int64_t>());
  }
  int32_t rank = 0;
  for (const json& pair : *merges) {
    // Merges written as a single "a b" string are refused.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      return fail(error, "tokenizer: merges must be [a,b] arrays");
    }
    // The rank is the position in the list. A repeated pair keeps its first, lower rank, yet still
    // uses up a position.
    tok.merges.try_emplace(pair[0].get<std::string>() + kMergeSeparator + pair[1].get<std::string>(), rank);
    ++rank;
  }
  const auto added = doc.find("added_tokens");
  // A missing list, or a value that is no array, means no added tokens.
  if (added != doc.end() && added->is_array()) {
    for (const json& entry : *added) {
      if (!entry.is_object() || !entry.contains("content") || !entry["content"].is_string() || !entry.contains("id") ||
          !entry["id"].is_number_integer()) {
        return fail(error, "tokenizer: malformed added_tokens");
      }
      std::string content = entry["content"].get<std::string>();
      // An empty content would match everywhere without moving the encoder forward.
      if (content.empty()) continue;
      tok.added_tokens.push_back({std::move(content), static_cast<int32_t>(entry["id"].get<int64_t>())});
    }
  }
  if (tok.vocab.empty()) return fail(error, "tokenizer: empty vocab");
  return true;
}

bool read_text_tokenizer_spec(TextTokenizer& tok, std::string_view text, uint32_t text_vocab,
                              uint32_t text_extra_tokens, std::string& error) {
  json doc;
  if (!parse_object(text, "text_tokenizer_spec", doc, error)) return false;
  try {
    // Missing keys and wrong value types throw inside; they are caught here so that callers see
    // just the false result and a message.
    return read_marker_document(tok, doc, text, text_vocab, text_extra_tokens, error);
  } catch (const json::exception& e) {
    return fail(error, std::string("text_tokenizer_spec: ") + e.what());
  }
}

}  // namespace tavro::zezuz
