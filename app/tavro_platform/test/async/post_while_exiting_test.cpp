#include "tavro_platform/async/event_loop.hpp"

#include <dlfcn.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

// The object this library hands its statics' destructors over with, as the
// process's exit finds them: what exit does to the library, a test does.
namespace {
void* platformLibrary = nullptr;
}  // namespace

extern "C" int __cxa_finalize(void* library);

// Stands in for the C library's own in this program, which calls through to
// it, noting the library that posts as its statics are registered.
extern "C" int __cxa_atexit(void (*destroy)(void*), void* object, void* library) {
  static const auto registerDestructor =
      reinterpret_cast<int (*)(void (*)(void*), void*, void*)>(dlsym(RTLD_NEXT, "__cxa_atexit"));
  Dl_info home;
  if (!platformLibrary && dladdr(object, &home) && home.dli_fname && std::strstr(home.dli_fname, "libtavro_platform")) {
    platformLibrary = library;
  }
  return registerDestructor(destroy, object, library);
}

namespace tavro::platform {
namespace {

// The workers live as long as the process and nothing stops them before it
// ends, so a job that ends as the process exits posts its reply after exit
// has destroyed the library's statics. The post must still find its queue.
TEST(PostToLoopDeathTest, AThreadPostsAfterTheProcessExitHasDestroyedTheLibrarysStatics) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_NE(platformLibrary, nullptr) << "the library's statics were not seen registered";
  EXPECT_EXIT(
      {
        // A post while the program runs, so that a queue made on first use
        // is made, and its destructor registered, before exit runs them.
        bool ranBefore = false;
        postToLoop([&ranBefore] { ranBefore = true; });
        while (!ranBefore) g_main_context_iteration(nullptr, TRUE);
        __cxa_finalize(platformLibrary);
        std::atomic<bool> ran = false;
        std::thread([&ran] { postToLoop([&ran] { ran = true; }); }).join();
        while (!ran) g_main_context_iteration(nullptr, TRUE);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tavro::platform
