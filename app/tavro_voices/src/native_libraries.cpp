/*
 * Opens shared libraries by short name and looks up their functions. A name becomes a file name,
 * which is tried in the given folder and then, where allowed, through the system loader's own
 * search. A failed open or lookup throws NativeLibraryError, which hasNativeCodecs turns into a
 * plain false.
 */
#include "tavro_voices/native_libraries.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace tavro::voices {

std::string nativeLibPath(const std::string& dir, const std::string& name) {
  std::string file;
  if (name == "opus") {
    file = "libopus.so.0";
  } else if (name == "mp3lame") {
    file = "libmp3lame.so.0";
  } else {
    file = "lib" + name + ".so";
  }
  return dir + "/" + file;
}

NativeLibrary NativeLibrary::open(const LibraryFolder& folder, const std::string& name) {
  const std::string inFolder = nativeLibPath(folder.dir.empty() ? "." : folder.dir, name);
  void* handle = folder.dir.empty() ? nullptr : ::dlopen(inFolder.c_str(), RTLD_NOW | RTLD_LOCAL);
  // With onlyThere set there is no fallback, so an empty dir then fails without a single dlopen
  // and the message may read "not found".
  if (!handle && !folder.onlyThere) {
    const std::string file = std::filesystem::path(inFolder).filename().string();
    handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!handle) {
    const char* reason = ::dlerror();
    throw NativeLibraryError("The library " + std::filesystem::path(inFolder).filename().string() +
                             " could not be opened (" + (reason ? reason : "not found") + ").");
  }
  // The deleter closes the library with the last owner, so function pointers from address must not
  // outlive it.
  return NativeLibrary(std::shared_ptr<void>(handle, [](void* h) { ::dlclose(h); }));
}

void* NativeLibrary::address(const char* symbol) const {
  void* found = ::dlsym(handle_.get(), symbol);
  if (!found) throw NativeLibraryError(std::string("The library has no function ") + symbol + ".");
  return found;
}

bool hasNativeCodecs(const LibraryFolder& folder) {
  try {
    NativeLibrary::open(folder, "opus");
    NativeLibrary::open(folder, "mp3lame");
    return true;
  } catch (const NativeLibraryError&) {
    return false;
  }
}

}  // namespace tavro::voices
