// ggml is built without ThreadSanitizer, so its worker threads meet at
// barriers the sanitizer cannot see and every graph computed on several
// threads looks racy to it. Under the sanitizer the engine lends no threads
// between its models and the tests compute on one thread.
#pragma once

namespace tavro::zezuz {

#if defined(__SANITIZE_THREAD__)
inline constexpr bool kOneComputeThread = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kOneComputeThread = true;
#else
inline constexpr bool kOneComputeThread = false;
#endif
#else
inline constexpr bool kOneComputeThread = false;
#endif

}  // namespace tavro::zezuz
