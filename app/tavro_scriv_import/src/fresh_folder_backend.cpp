#include "tavro_scriv_import/fresh_folder_backend.hpp"

#include <tavro_platform/async/worker.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tavro::scriv {
namespace {

// The import's blocking writes run on a thread of their own; each write is
// awaited before the next, so they land in the order they were asked.
platform::Worker& writer() {
  static platform::Worker worker("fresh folder");
  return worker;
}

}  // namespace

format::Task<void> FreshFolderBackend::write(std::string path, format::Bytes bytes) {
  const std::filesystem::path target = std::filesystem::path(root()) / relative(path);
  // A named task: g++ 12 destroys temporaries of a co_await expression too early.
  format::Task<void> writing = writer().run([target, bytes = std::move(bytes)](const platform::CancellationToken&) {
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("Could not write " + target.string() + ".");
  });
  co_await writing;
}

}  // namespace tavro::scriv
