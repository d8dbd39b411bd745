// Journals a document over and over until it is killed: the crash test's
// victim. Usage: tavro_data_journal_writer <database> <projects root>
// <project id> <document id>. Prints "journalled" once the first entry is in.
#include "tavro/data/document_repository.hpp"

#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <cstdio>
#include <iostream>

using namespace tavro;

namespace {

format::DocumentText textNumbered(long n) {
  std::u16string text = u"Unsaved line " + platform::toUtf16(std::to_string(n));
  return format::DocumentText({format::Paragraph("a00001", {format::Run{text}})});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: tavro_data_journal_writer <database> <projects root> <project id> <document id>\n";
    return 2;
  }
  try {
    data::AppDatabase database(argv[1]);
    data::ProjectRepository repository(database, argv[2], platform::systemClock());
    data::ProjectSession session(repository);
    data::DocumentRepository documents(database, session);
    auto summary = platform::testing::waitUntilDone(repository.get(argv[3]));
    if (!summary) throw std::runtime_error("no such project");
    platform::testing::waitUntilDone(session.open(*summary));
    for (long n = 0;; ++n) {
      platform::testing::waitUntilDone(documents.journal(argv[4], textNumbered(n)));
      if (n == 0) {
        std::cout << "journalled" << std::endl;
      }
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}
