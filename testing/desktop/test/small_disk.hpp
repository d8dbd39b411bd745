#pragma once

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tavro::desktop {

// The support folder on a disk of its own, a small one the test fills, as
// an author's full home is: mounted over the folder with what it held, and
// taken away with the test.
class SmallDisk {
 public:
  explicit SmallDisk(std::string folder) : folder_(std::move(folder)) {
    const std::string held = folder_ + ".held";
    std::filesystem::rename(folder_, held);
    std::filesystem::create_directory(folder_);
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=4m,mode=0700") == 0;
    if (mounted_) std::filesystem::copy(held, folder_, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(held);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  // Writes a file until the disk refuses another byte.
  void fill() {
    std::FILE* filler = std::fopen((folder_ + "/filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    std::setvbuf(filler, nullptr, _IONBF, 0);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    while (std::fputc('f', filler) != EOF) {
    }
    std::fclose(filler);
  }
  void empty() { std::filesystem::remove(folder_ + "/filler"); }
  // Gives back that many bytes of the filled disk.
  void leave(std::uintmax_t bytes) {
    const std::string filler = folder_ + "/filler";
    std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - bytes);
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace tavro::desktop
