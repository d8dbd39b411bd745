// The text normaliser's C entry points as the engine reaches them.
#pragma once

#include <cstddef>

namespace tavro::zezuz {

struct NormaliserApi {
  void* (*handle_new)(const char* config, size_t length);
  void (*handle_free)(void* handle);
  char* (*normalize)(void* handle, const char* text, size_t length, const char* language, size_t language_length);
  char* (*normalize_fallback)(const char* text, size_t length);
  void (*string_free)(char* text);
};

// The normaliser linked into this library.
const NormaliserApi& linked_normaliser();

}  // namespace tavro::zezuz
