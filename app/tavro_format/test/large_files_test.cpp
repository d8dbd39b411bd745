#include "tavro_format/errors.hpp"
#include "tavro_format/local_fs_backend.hpp"
#include "tavro_format/project_folder.hpp"
#include "tavro_format/sha256.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <tavro_platform/text/character_length.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_text/utf.hpp>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

// Files far larger than any text, as a shared folder or a mistake could
// leave them in a project. Sparse files cost the test no disk.
namespace tavro::format {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::waitUntilDone;

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

void makeSparse(const std::string& path, std::uint64_t size) {
  fs::create_directories(fs::path(path).parent_path());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  ::close(fd);
}

class LargeFileInAProject : public ::testing::Test {
 protected:
  void SetUp() override {
    auto created = waitUntilDone(ProjectFolder::create(backend, "Moon", ProjectType::novel));
    folder = std::move(created.folder);
    waitUntilDone(folder->acknowledgeExternalChanges());
  }

  std::vector<fs::path> objects() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(temp.file(".tavro/objects"))) found.push_back(entry.path());
    return found;
  }

  TempFolder temp;
  std::shared_ptr<LocalFsBackend> backend = std::make_shared<LocalFsBackend>(temp.path());
  std::unique_ptr<ProjectFolder> folder;
};

// Opening checks every tracked file and snapshots what changed; a 1 GiB
// document is left out of both, read by nobody, and survives a restore.
TEST_F(LargeFileInAProject, isRefusedByNameAndNeverCopiedIntoTheSnapshots) {
  const SnapshotManifest before = waitUntilDone(folder->snapshots().create(SnapshotReason::manual));
  const std::size_t objectsBefore = objects().size();
  makeSparse(temp.file("text/huge.md"), 1024 * MiB);

  EXPECT_EQ(waitUntilDone(folder->externalChanges()), std::vector<std::string>{});
  const SnapshotManifest after = waitUntilDone(folder->snapshots().create(SnapshotReason::externalChange));
  EXPECT_FALSE(after.files.contains("text/huge.md"));
  EXPECT_EQ(after.files, before.files);
  EXPECT_EQ(objects().size(), objectsBefore) << "the large file was copied into the snapshots";
  for (const fs::path& object : objects()) EXPECT_LT(fs::file_size(object), MiB) << object;

  try {
    waitUntilDone(folder->readText("text/huge.md"));
    ADD_FAILURE() << "a 1 GiB document was read";
  } catch (const FileTooLargeException& e) {
    EXPECT_NE(std::string(e.what()).find("text/huge.md"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("256 MiB"), std::string::npos) << e.what();
  }

  waitUntilDone(folder->snapshots().restore(before.id));
  ASSERT_TRUE(fs::exists(temp.file("text/huge.md"))) << "the restore deleted a file it never kept";
  EXPECT_EQ(fs::file_size(temp.file("text/huge.md")), 1024 * MiB);
}

// A file of that many one-letter paragraphs, each with its id, as the
// codec of the path writes them.
std::string oneLetterParagraphs(const std::string& path, std::size_t count) {
  const bool script = ProjectFolder::isFountain(path);
  std::string text;
  char id[24];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(id, sizeof id, "%06zx", i);
    text.append(script ? "a [[p:" : "a <!-- p:").append(id).append(script ? "]]\n\n" : " -->\n\n");
  }
  return text;
}

// A document of more paragraphs than one opened may have, as an import of a
// file of one-letter lines once made: it is refused by name, in prose and in
// script alike, and one at the bound opens.
TEST_F(LargeFileInAProject, aDocumentOfTooManyParagraphsIsRefusedByName) {
  const std::string path = "text/letters.md";
  std::ofstream(temp.file(path)) << oneLetterParagraphs(path, kMaxDocumentParagraphs + 1);
  try {
    waitUntilDone(folder->readText(path));
    ADD_FAILURE() << "a document past the bound was opened";
  } catch (const DocumentTooLargeException& e) {
    EXPECT_EQ(e.path(), path);
    EXPECT_STREQ(e.what(),
                 "The project's text/letters.md holds more than 200,000 paragraphs, more than Tavro opens as one "
                 "document.");
  }
  EXPECT_STREQ(DocumentTooLargeException("text/x.md", "Rain").what(),
               "“Rain” (text/x.md) holds more than 200,000 paragraphs, more than Tavro opens as one document.");
  for (const std::string small : {"text/x.md", "text/x.fountain"}) {
    EXPECT_THROW(ProjectFolder::decodeText(small, oneLetterParagraphs(small, 4), 3), DocumentTooLargeException)
        << small;
    EXPECT_EQ(ProjectFolder::decodeText(small, oneLetterParagraphs(small, 3), 3).paragraphs().size(), 3u) << small;
  }
}

// A paragraph longer than one laid out, or that holds a character of more
// letters and marks than one laid out in time: at the bound, or one past it.
struct ParagraphBound {
  DocumentTooLargeException::Excess excess;
  std::function<std::string(bool past)> paragraph;
  std::string held;
};
std::vector<ParagraphBound> paragraphBounds() {
  return {
      {DocumentTooLargeException::Excess::paragraphLength,
       [](bool past) { return std::string(platform::kMaxParagraphLength + (past ? 1 : 0), 'z'); },
       "a paragraph of more than 40,000 characters, more than Tavro lays out as one paragraph"},
      {DocumentTooLargeException::Excess::characterLength,
       [](bool past) {
         std::string text = "She said a";
         for (std::size_t i = past ? 0 : 1; i < platform::kLongestCharacter; ++i) text += "\u0301";
         return text + " and left.";
       },
       "characters of more letters and marks than Tavro lays out in time: one of more than 1,000 (a letter with as "
       "many accents over it), or many of hundreds each"},
      // Letters of 159 marks: 39 cost together what the longest does.
      {DocumentTooLargeException::Excess::characterLength,
       [](bool past) {
         std::string text = "She said ";
         for (std::size_t i = 0; i < (past ? 40 : 39); ++i) {
           text += "a";
           for (std::size_t j = 0; j < 159; ++j) text += "\u0301";
         }
         return text + " and left.";
       },
       "characters of more letters and marks than Tavro lays out in time: one of more than 1,000 (a letter with as "
       "many accents over it), or many of hundreds each"},
  };
}

// A document whose paragraph is longer than one laid out, as an import of
// a file of one-letter lines once made, or that holds a character of more
// letters and marks than one laid out in time: it is refused by name, in
// prose and in script alike, its file left as it is, and one at the bound
// opens.
TEST_F(LargeFileInAProject, aDocumentWithAParagraphTooLongToLayOutIsRefusedByName) {
  for (const ParagraphBound& bound : paragraphBounds()) {
    const auto document = [&](const std::string& path, bool past) {
      return ProjectFolder::isFountain(path) ? bound.paragraph(past) + " [[p:000001]]\n"
                                             : bound.paragraph(past) + " <!-- p:000001 -->\n";
    };
    for (const std::string path : {"text/long.md", "text/long.fountain"}) {
      std::ofstream(temp.file(path)) << document(path, true);
      try {
        waitUntilDone(folder->readText(path));
        ADD_FAILURE() << path << " was opened";
      } catch (const DocumentTooLargeException& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(e.excess(), bound.excess);
        EXPECT_EQ(std::string(e.what()), "The project's " + path + " holds " + bound.held + ".");
      }
      std::ifstream kept(temp.file(path));
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), document(path, true)) << path;
      const DocumentText opened = ProjectFolder::decodeText(path, document(path, false));
      ASSERT_EQ(opened.paragraphs().size(), 1u) << path;
      EXPECT_EQ(text::utf16ToUtf8(opened.paragraphs()[0].plainText()), bound.paragraph(false)) << path;
    }
    EXPECT_EQ(std::string(DocumentTooLargeException("text/x.md", "Rain", bound.excess).what()),
              "“Rain” (text/x.md) holds " + bound.held + ".");
  }
}

// A codex entry whose body breaks the same bounds, as a stranger's file may:
// it is left out of the cast with a sentence that names its file and what
// it holds, asked for by its id it is refused as a document is, its file
// left as it is, and one at the bound reads.
TEST_F(LargeFileInAProject, aCodexEntryWithAParagraphTooLongToLayOutIsLeftOutByName) {
  const std::string path = "codex/c0000001.md";
  const auto entry = [](const std::string& body) {
    return "---\nid: c0000001\nkind: character\nname: \"Ann\"\n---\n\n" + body + "\n";
  };
  fs::create_directories(temp.file("codex"));
  for (const ParagraphBound& bound : paragraphBounds()) {
    std::ofstream(temp.file(path)) << entry(bound.paragraph(true));
    const ProjectFolder::CodexRead read = waitUntilDone(folder->readCodexSkipping());
    EXPECT_TRUE(read.entries.empty());
    ASSERT_EQ(read.skipped.size(), 1u);
    EXPECT_EQ(read.skipped[0], path + " holds " + bound.held);
    EXPECT_THROW(waitUntilDone(folder->readCodexEntry("c0000001")), DocumentTooLargeException);
    std::ifstream kept(temp.file(path));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), entry(bound.paragraph(true)));

    std::ofstream(temp.file(path)) << entry(bound.paragraph(false));
    const std::optional<CodexEntry> opened = waitUntilDone(folder->readCodexEntry("c0000001"));
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->body.paragraphs().size(), 1u);
    EXPECT_EQ(text::utf16ToUtf8(opened->body.paragraphs()[0].plainText()), bound.paragraph(false));
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAVRO_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TAVRO_UNDER_SANITIZER 1
#endif
#endif
#ifndef TAVRO_UNDER_SANITIZER
#define TAVRO_UNDER_SANITIZER 0
#endif

// Not built under the sanitizers, which reserve address space of their own.
#if !TAVRO_UNDER_SANITIZER

std::uint64_t addressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Runs check in a child process whose address space may grow by headroom
// alone; its exit status: 0 when check held, 1 when it did not, 2 when it
// threw (out of memory), 3 when the limit could not be set, -1 when the
// child did not exit.
int exitOfLimitedChild(std::uint64_t headroom, const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child == -1) return -1;
  if (child == 0) {
    const rlimit limit{addressSpaceInUse() + headroom, addressSpaceInUse() + headroom};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
    try {
      ::_exit(check() ? 0 : 1);
    } catch (...) {
      ::_exit(2);
    }
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string sha256OfZeros(std::uint64_t size) {
  Sha256 hash;
  const std::vector<std::uint8_t> zeros(MiB);
  for (std::uint64_t done = 0; done < size; done += MiB) hash.add(zeros.data(), MiB);
  return hash.finishHex();
}

// Hashing the project's files costs a bounded buffer, not a file's size:
// a child process whose address space may grow by far less than the file
// still hashes it. Reading the file whole there fails to allocate.
TEST_F(LargeFileInAProject, hashingAFileHoldsOnlyAChunkOfItInMemory) {
  constexpr std::uint64_t fileSize = 240 * MiB;
  constexpr std::uint64_t headroom = 128 * MiB;
  makeSparse(temp.file("research/long.md"), fileSize);
  const std::string expected = sha256OfZeros(fileSize);
  EXPECT_EQ(exitOfLimitedChild(headroom,
                               [&] {
                                 const FileHashes hashes = waitUntilDone(folder->snapshots().currentHashes());
                                 return hashes.contains("research/long.md") &&
                                        hashes.at("research/long.md") == expected;
                               }),
            0)
      << "1: wrong hash, 2: failed (out of memory), 3: no limit";
}

// Eight sparse files just under the limit once made a snapshot hold all of
// them in memory at once: large files are stored one after another, so a
// child whose address space may grow by less than two of them still takes
// the snapshot.
TEST_F(LargeFileInAProject, aSnapshotHoldsOneLargeFileInMemoryAtATime) {
  constexpr std::uint64_t fileSize = 48 * MiB;
  constexpr int files = 3;
  for (int i = 0; i < files; ++i) {
    const std::string path = temp.file("research/sparse" + std::to_string(i) + ".bin");
    makeSparse(path, fileSize);
    std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).put(static_cast<char>('a' + i));
  }
  constexpr std::uint64_t headroom = fileSize + fileSize / 2;
  EXPECT_EQ(exitOfLimitedChild(headroom,
                               [&] {
                                 const SnapshotManifest manifest =
                                     waitUntilDone(folder->snapshots().create(SnapshotReason::externalChange));
                                 return manifest.files.contains("research/sparse2.bin");
                               }),
            0)
      << "1: a file left out, 2: failed (out of memory), 3: no limit";
}
#endif

}  // namespace
}  // namespace tavro::format
