// Objects the engine gives up on purpose. After a fatal error inside ggml the
// state of what was in use is not trusted, so it is never freed; the leak
// checker is told so and still reports every other leak.
#pragma once

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define TZ_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TZ_LEAK_CHECKED 1
#endif
#endif

#ifdef TZ_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace tavro::zezuz {

// Keeps object allocated for the life of the process.
template <typename T>
void abandon(T* object) {
#ifdef TZ_LEAK_CHECKED
  if (object) __lsan_ignore_object(object);
#endif
  (void)object;
}

template <typename T>
void abandon(std::unique_ptr<T> object) {
  abandon(object.release());
}

}  // namespace tavro::zezuz
