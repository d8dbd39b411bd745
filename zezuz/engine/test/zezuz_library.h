// Loads a build of libtavro_zezuz with dlopen and finds its C interface, as
// the application does.
#pragma once

#include "tavro_zezuz/tavro_zezuz.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// Opens a library build at run time and calls it through function pointers typed from the header's
// own declarations. The constructor fills the pointers and the destructor closes the library, so
// none may be called after the object is gone. The helpers below give a test its own files on
// disk.
struct ZezuzLibrary {
  explicit ZezuzLibrary(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    // The failure is non-fatal: the test runs on with every pointer still null.
    if (!handle) {
      ADD_FAILURE() << dlerror();
      return;
    }
    bind(version, "tz_version");
    bind(last_error, "tz_last_error");
    bind(init, "tz_init");
    bind(free, "tz_free");
    bind(speaker_dim, "tz_speaker_dim");
    bind(peak_rss, "tz_peak_rss");
    bind(start, "tz_start");
    bind(read, "tz_read");
    bind(job_stats, "tz_job_stats");
    bind(job_free, "tz_job_free");
    bind(speaker_embedding, "tz_speaker_embedding");
    bind(quantize_decoder, "tz_quantize_decoder");
  }
  ~ZezuzLibrary() {
    if (handle) dlclose(handle);
  }

  // F is deduced from the field, but the compiler cannot check that the name matches it.
  template <typename F>
  void bind(F*& f, const char* name) {
    f = reinterpret_cast<F*>(dlsym(handle, name));
    if (!f) ADD_FAILURE() << "missing " << name;
  }

  void* handle;
  decltype(&tz_version) version = nullptr;
  decltype(&tz_last_error) last_error = nullptr;
  decltype(&tz_init) init = nullptr;
  decltype(&tz_free) free = nullptr;
  decltype(&tz_speaker_dim) speaker_dim = nullptr;
  decltype(&tz_peak_rss) peak_rss = nullptr;
  decltype(&tz_start) start = nullptr;
  decltype(&tz_read) read = nullptr;
  decltype(&tz_job_stats) job_stats = nullptr;
  decltype(&tz_job_free) job_free = nullptr;
  decltype(&tz_speaker_embedding) speaker_embedding = nullptr;
  decltype(&tz_quantize_decoder) quantize_decoder = nullptr;
};

// A fresh folder for one test's files.
inline std::filesystem::path scratch_folder() {
  // Null outside a running test, so call this only from within one.
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  // Suite "P/S" with test "T/0" gives the nested path P/S.T/0.
  auto dir = std::filesystem::path(TAVRO_TEST_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
  // A second call in the same test also empties the folder.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void write_text(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }
