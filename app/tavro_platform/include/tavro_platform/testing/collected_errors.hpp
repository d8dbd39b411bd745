#pragma once

#include <string>
#include <vector>

// Catches what reaches the error observer while it lives, so a test can
// check that an unhandled error was reported (or that none was).
namespace tavro::platform::testing {

class CollectedErrors {
 public:
  CollectedErrors();
  ~CollectedErrors();
  CollectedErrors(const CollectedErrors&) = delete;
  CollectedErrors& operator=(const CollectedErrors&) = delete;

  // The messages of the errors reported so far, in order.
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
};

}  // namespace tavro::platform::testing
