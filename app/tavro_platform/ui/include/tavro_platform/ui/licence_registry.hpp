#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// The open-source notices the program shows on its licence page. A source
// produces its notices only when the page asks, so notice files are read
// then and not at start-up.
namespace tavro::platform::ui {

struct LicenceNotice {
  std::vector<std::string> packages;  // one name, or more for a shared notice
  std::string text;                   // line breaks kept

  bool operator==(const LicenceNotice&) const = default;
};

using LicenceSource = std::function<std::vector<LicenceNotice>()>;

class LicenceRegistry {
 public:
  void addSource(LicenceSource source) { sources_.push_back(std::move(source)); }
  std::size_t sourceCount() const { return sources_.size(); }

  // Every source's notices, source by source in the order they were added;
  // a notice for packages already listed is listed once, where it first came.
  std::vector<LicenceNotice> collect() const {
    std::vector<LicenceNotice> all;
    for (const auto& source : sources_) {
      for (auto& notice : source()) {
        const bool listed = std::any_of(all.begin(), all.end(),
                                        [&](const LicenceNotice& seen) { return seen.packages == notice.packages; });
        if (!listed) all.push_back(std::move(notice));
      }
    }
    return all;
  }

 private:
  std::vector<LicenceSource> sources_;
};

// The registry of the process, which the licence page lists.
LicenceRegistry& licenceRegistry();

}  // namespace tavro::platform::ui
