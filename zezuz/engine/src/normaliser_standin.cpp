// Stands in for the text normaliser while the library is built without it:
// every text comes back as it was given, with no clean-up at all.
#include "normaliser_api.h"

#include <cstdlib>
#include <cstring>

namespace tavro::zezuz {
namespace {

char* copy_of(const char* text, size_t length) {
  char* out = static_cast<char*>(std::malloc(length + 1));
  if (!out) std::abort();
  if (length) std::memcpy(out, text, length);
  out[length] = '\0';
  return out;
}

int g_handle;

void* handle_new(const char*, size_t) { return &g_handle; }
void handle_free(void*) {}
char* normalize(void*, const char* text, size_t length, const char*, size_t) {
  return copy_of(text ? text : "", text ? length : 0);
}
char* normalize_fallback(const char* text, size_t length) { return copy_of(text ? text : "", text ? length : 0); }
void string_free(char* text) { std::free(text); }

}  // namespace

const NormaliserApi& linked_normaliser() {
  static const NormaliserApi api{handle_new, handle_free, normalize, normalize_fallback, string_free};
  return api;
}

}  // namespace tavro::zezuz
