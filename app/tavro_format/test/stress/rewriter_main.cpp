// Rewrites the documents of a project one after another, forever, writing
// one byte to its standard output after each finished write. The crash test
// kills it at random moments.
#include "stress_documents.hpp"
#include "tavro_format/local_fs_backend.hpp"
#include "tavro_format/project_folder.hpp"

#include <tavro_platform/testing/loop.hpp>

#include <unistd.h>

#include <cstdio>
#include <exception>

using namespace tavro::format;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <project folder>\n", argv[0]);
    return 2;
  }
  try {
    ProjectFolder folder(std::make_shared<LocalFsBackend>(argv[1]));
    long version[stress::documentCount];
    for (int k = 0; k < stress::documentCount; ++k) {
      DocumentText current = tavro::platform::testing::waitUntilDone(folder.readText(stress::documentPath(k)));
      version[k] = stress::versionOf(k, current).value_or(0);
    }
    for (;;) {
      for (int k = 0; k < stress::documentCount; ++k) {
        tavro::platform::testing::waitUntilDone(
            folder.writeText(stress::documentPath(k), stress::documentFor(k, ++version[k])));
        if (::write(STDOUT_FILENO, "w", 1) != 1) return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rewriter: %s\n", e.what());
    return 1;
  }
}
