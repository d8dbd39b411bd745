/*
 * Carries marker characters unchanged through a text normaliser. Each marker is wrapped in an open
 * and a close character, the text is normalised, and the wrappers are then taken off again. Text
 * in a language without a table row skips the wrapping and goes to the fallback as it is.
 */
#include "normaliser_bridge.h"

namespace tavro::zezuz {
namespace {

// Both are three bytes long, like the markers; the offsets 3, 6 and 9 in unguard_markers rely on
// that.
constexpr std::string_view kOpen = "\xEE\x80\x80";
constexpr std::string_view kClose = "\xEE\x80\x81";

// U+E002 (start) to U+E00A (last pause) at position i.
bool is_marker_at(std::string_view text, size_t i) {
  if (i + 3 > text.size() || text[i] != '\xEE' || text[i + 1] != '\x80') return false;
  const auto third = static_cast<unsigned char>(text[i + 2]);
  return third >= 0x82 && third <= 0x8A;
}

// Copies a string of the normaliser and releases it, also when copying fails.
std::string take(const NormaliserApi& api, char* text) {
  struct Release {
    const NormaliserApi& api;
    char* text;
    ~Release() { api.string_free(text); }
  } release{api, text};
  return std::string(text);
}

}  // namespace

std::string guard_markers(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (is_marker_at(text, i)) {
      // A marker grows from 3 to 9 bytes, so out may outgrow its reserve.
      out.append(kOpen).append(text.substr(i, 3)).append(kClose);
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string unguard_markers(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // Only a group holding exactly one marker is unwrapped; others stay as they are. The marker
    // test also proves that i + 6 is within the text, without which the last substr could throw.
    if (text.substr(i, 3) == kOpen && is_marker_at(text, i + 3) && text.substr(i + 6, 3) == kClose) {
      out.append(text.substr(i + 3, 3));
      i += 9;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string normalize_text_for_language(const NormaliserApi& api, void* handle, const LanguageTable& table,
                                        std::string_view text, std::string_view language) {
  const LanguageEntry* entry = find_language(table, language);
  if (!entry) return take(api, api.normalize_fallback(text.data(), text.size()));
  const std::string guarded = guard_markers(text);
  std::string normalised =
      take(api, api.normalize(handle, guarded.data(), guarded.size(), entry->nemo.data(), entry->nemo.size()));
  return unguard_markers(normalised);
}

}  // namespace tavro::zezuz
