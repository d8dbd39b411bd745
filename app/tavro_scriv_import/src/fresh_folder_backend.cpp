#include "tavro_scriv_import/fresh_folder_backend.hpp"

#include <tavro_format/beneath.hpp>
#include <tavro_platform/async/worker.hpp>

#include <filesystem>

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
  // The paths come from the imported package, so each file is made beneath
  // the new folder without following any link there.
  // A named task: g++ 12 destroys temporaries of a co_await expression too early.
  format::Task<void> writing = writer().run([root = root(), path = relative(path),
                                             bytes = std::move(bytes)](const platform::CancellationToken&) {
    std::filesystem::create_directories(root);  // the caller's choice of place, links and all
    format::beneath::FileDescriptor fd = format::beneath::createFile(root, path, format::beneath::Existing::replace);
    format::beneath::writeAll(fd.get(), bytes.data(), bytes.size(), root + "/" + path);
    fd.close(root + "/" + path);
  });
  co_await writing;
}

}  // namespace tavro::scriv
