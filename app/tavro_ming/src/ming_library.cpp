/*
 * Opens the conversion library with dlopen and resolves its functions by their exported names into
 * plain pointers. This happens in the constructor, so a library that lacks one of the names is
 * refused at once and not at the first call.
 */
#include "ming_library.hpp"

#include <dlfcn.h>

#include <stdexcept>

namespace tavro::ming {

namespace {

void* exported(void* handle, const char* name) {
  void* address = dlsym(handle, name);
  if (address == nullptr) throw std::runtime_error(std::string("The Ming library has no ") + name + ".");
  return address;
}

template <typename F>
void bind(F& target, void* handle, const char* name) {
  target = reinterpret_cast<F>(exported(handle, name));
}

}  // namespace

MingLibrary::MingLibrary(const std::string& path) {
  void* opened = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (opened == nullptr) {
    const char* why = dlerror();
    throw std::runtime_error("The Ming library could not be opened: " + std::string(why ? why : path));
  }
  // Owns the library from here on: when a lookup below throws, this member is destroyed and closes
  // it. Copies of the struct share it, and the function pointers hold only until the last copy is
  // gone.
  handle = std::shared_ptr<void>(opened, dlclose);
  bind(lastError, opened, "ming_last_error");
  bind(convertBegin, opened, "ming_convert_begin");
  bind(resumeAt, opened, "ming_convert_resume_at");
  bind(endAt, opened, "ming_convert_end_at");
  bind(feed, opened, "ming_convert_feed");
  bind(finish, opened, "ming_convert_finish");
  bind(convertFree, opened, "ming_convert_free");
  for (const char* speaking : {"ming_open", "ming_close", "ming_rss_kb", "ming_encode_prompt", "ming_request_defaults",
                               "ming_speak", "ming_resample", "ming_free"}) {
    exported(opened, speaking);
  }
}

std::string MingLibrary::error() const {
  const char* text = lastError();
  return text != nullptr ? text : "unknown error";
}

}  // namespace tavro::ming
