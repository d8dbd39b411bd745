// The engine's view of the text normaliser linked into the library.
#include "normaliser_api.h"

#include "tavro_normaliser/tn.h"

namespace tavro::zezuz {
namespace {

void* handle_new(const char* config, size_t length) { return tn_handle_new(config, length); }
void handle_free(void* handle) { tn_handle_free(static_cast<NormalizerHandle*>(handle)); }
char* normalize(void* handle, const char* text, size_t length, const char* language, size_t language_length) {
  return tn_normalize(static_cast<NormalizerHandle*>(handle), text, length, language, language_length);
}

}  // namespace

const NormaliserApi& linked_normaliser() {
  static const NormaliserApi api{handle_new, handle_free, normalize, tn_normalize_fallback, tn_string_free};
  return api;
}

}  // namespace tavro::zezuz
