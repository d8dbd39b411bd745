#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace tavro::voices {

// The file of a native library in a folder: "libopus.so.0" for "opus",
// "libmp3lame.so.0" for "mp3lame", otherwise "lib" + name + ".so".
std::string nativeLibPath(const std::string& dir, const std::string& name);

// Where native libraries are looked for: the folder first, then (unless
// onlyThere) the system's usual places under the same file name.
struct LibraryFolder {
  std::string dir;
  bool onlyThere = false;
};

class NativeLibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An opened shared library; closed when the last copy goes.
class NativeLibrary {
 public:
  // Throws NativeLibraryError when no file opens.
  static NativeLibrary open(const LibraryFolder& folder, const std::string& name);

  // The address of an export; throws NativeLibraryError when it is missing.
  template <typename F>
  F* function(const char* symbol) const {
    return reinterpret_cast<F*>(address(symbol));
  }

 private:
  explicit NativeLibrary(std::shared_ptr<void> handle) : handle_(std::move(handle)) {}
  void* address(const char* symbol) const;

  std::shared_ptr<void> handle_;
};

// Both codec libraries (Opus and LAME) open.
bool hasNativeCodecs(const LibraryFolder& folder);

}  // namespace tavro::voices
