#include "tavro_format/beneath.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

// A file that cannot be made tells why: the error of the call that failed,
// not that of a look taken afterwards.
namespace tavro::format {
namespace {

using testing::TempFolder;

// Every descriptor the process may still open is taken until destroyed,
// under a lowered limit that is restored with it.
class NoDescriptorsLeft {
 public:
  NoDescriptorsLeft() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit low = saved_;
    low.rlim_cur = 64;
    lowered_ = ::setrlimit(RLIMIT_NOFILE, &low) == 0;
    for (;;) {
      const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0) break;
      taken_.push_back(fd);
    }
  }
  ~NoDescriptorsLeft() {
    for (int fd : taken_) ::close(fd);
    if (lowered_) ::setrlimit(RLIMIT_NOFILE, &saved_);
  }
  NoDescriptorsLeft(const NoDescriptorsLeft&) = delete;
  NoDescriptorsLeft& operator=(const NoDescriptorsLeft&) = delete;

 private:
  rlimit saved_{};
  bool lowered_ = false;
  std::vector<int> taken_;
};

TEST(CreatingAFileWithNoDescriptorLeft, failsWithTooManyOpenFilesWhetherOrNotOneIsReplaced) {
  for (const beneath::Existing existing : {beneath::Existing::refuse, beneath::Existing::replace}) {
    TempFolder folder;
    beneath::FileDescriptor root(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(root.valid());
    int error = 0;
    std::string message;
    {
      NoDescriptorsLeft full;
      try {
        beneath::createFileIn(root.get(), "chapter.md", "chapter.md", "Moon/chapter.md", existing);
      } catch (const std::system_error& failure) {
        error = failure.code().value();
        message = failure.what();
      }
    }
    EXPECT_EQ(error, EMFILE) << message;
    EXPECT_NE(message.find("Cannot create Moon/chapter.md"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace tavro::format
