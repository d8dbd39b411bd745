#include "tavro/bloc/shared/failure_sentence.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_platform/sql/sql_database.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tavro::bloc {
namespace {

std::exception_ptr systemFailure(int error, const std::string& what) {
  return std::make_exception_ptr(std::system_error(error, std::generic_category(), what));
}

// Each failure as the file layer throws it, and what the author reads.
TEST(FailureSentence, NamesTheCauseInTheAuthorsTermsAndNothingOfTheSystemsText) {
  const std::string staged = "/home/a/Tavro/No Room.tavro/project.json.1b775a.tavro-tmp";
  struct Case {
    std::exception_ptr failure;
    const char* sentence;
  };
  const Case cases[] = {
      {systemFailure(ENOSPC, "Cannot write " + staged), "Couldn't create “No Room”: the disk is full."},
      {systemFailure(EDQUOT, "Cannot write " + staged), "Couldn't create “No Room”: the disk is full."},
      {std::make_exception_ptr(std::filesystem::filesystem_error("cannot create directories",
                                                                 std::filesystem::path("/home/a/Tavro"),
                                                                 std::error_code(EACCES, std::generic_category()))),
       "Couldn't create “No Room”: Tavro isn't allowed to write to its folder."},
      {systemFailure(EROFS, "Cannot create the folder /media/ro/Tavro"),
       "Couldn't create “No Room”: the disk can only be read, not written."},
      {systemFailure(ENOTDIR, "Cannot create the folder /x"),
       "Couldn't create “No Room”: a folder it needs is missing."},
      {systemFailure(EIO, "Cannot sync " + staged), "Couldn't create “No Room”: the disk reported an error."},
      {systemFailure(EISDIR, "Cannot move the archive to /home/a/No Room.zip"),
       "Couldn't create “No Room”: a folder is in the way, where its file must go."},
      {std::make_exception_ptr(format::WriteVerificationException(staged, "bytes differ")),
       "Couldn't create “No Room”: what was written could not be read back the same."},
      {std::make_exception_ptr(format::FormatException("Missing project.json")),
       "Couldn't create “No Room”: one of its files can't be read."},
      {std::make_exception_ptr(format::FormatException(
           "The project in /home/a/Tavro/No Room.tavro cannot be opened: its folder is missing.")),
       "Couldn't create “No Room”: its folder is missing."},
      {std::make_exception_ptr(format::FormatException(
           "The project in /home/a/Tavro/No Room.tavro cannot be opened: project.json is not valid JSON: "
           "[json.exception.parse_error.101] parse error at line 1")),
       "Couldn't create “No Room”: project.json is not valid JSON."},
      {std::make_exception_ptr(
           format::FormatException("The project in /a cannot be opened: Cannot read /a/text/x.md.tavro-tmp")),
       "Couldn't create “No Room”: one of its files can't be read."},
      {std::make_exception_ptr(format::SymbolicLinkException("autostart/evil.desktop", "autostart")),
       "Couldn't create “No Room”: a path in it runs through a symbolic link, and Tavro never follows links inside a "
       "project folder."},
      {std::make_exception_ptr(format::NotAFileException("text/pipe.md")),
       "Couldn't create “No Room”: one of its files is a pipe, a device or a socket rather than an ordinary file."},
      {std::make_exception_ptr(format::FileTooLargeException("text/huge.md")),
       "Couldn't create “No Room”: one of its files is larger than any project file can be."},
      // The inspector's save of a synopsis pasted past the bound.
      {std::make_exception_ptr(format::NodeTextTooLongException("synopsis", "No Room")),
       "Couldn't create “No Room”: its synopsis is longer than 40,000 characters, more than Tavro keeps as one."},
      {std::make_exception_ptr(format::NodeTextTooLongException("keyword", "No Room")),
       "Couldn't create “No Room”: a keyword is longer than 40,000 characters, more than Tavro keeps as one."},
      {std::make_exception_ptr(platform::SqlError(13, "database or disk is full")),
       "Couldn't create “No Room”: the disk is full."},
      {std::make_exception_ptr(platform::SqlError(5, "database is locked")),
       "Couldn't create “No Room”: something unexpected went wrong."},
      {std::make_exception_ptr(std::runtime_error("database is locked")),
       "Couldn't create “No Room”: something unexpected went wrong."},
  };
  for (const Case& c : cases) {
    std::string sentence = failureSentence("create", "No Room", c.failure);
    EXPECT_EQ(sentence, c.sentence);
    EXPECT_EQ(sentence.find("tavro-tmp"), std::string::npos) << sentence;
    EXPECT_EQ(sentence.find("filesystem error"), std::string::npos) << sentence;
  }
}

// A title of 39,000 letters, as an imported project may hold, is quoted by
// its start: the whole of it made a notice taller than the window.
TEST(FailureSentence, QuotesALongTitleByItsStart) {
  const std::string sentence =
      failureSentence("save", std::string(39'000, 't'), systemFailure(ENOSPC, "Cannot write /a/b.tavro-tmp"));
  EXPECT_EQ(sentence, "Couldn't save “" + std::string(60, 't') + "…”: the disk is full.");
}

}  // namespace
}  // namespace tavro::bloc
