#pragma once

#include <map>
#include <optional>
#include <string>

// A location the router goes to: a path ("/settings/speech") and its query
// parameters ("?at=readAloud"), percent-decoded.
namespace tavro::platform::ui {

struct Location {
  std::string path;
  std::map<std::string, std::string> query;

  // "/write/" and "/write" are one path; a missing leading slash is added.
  static Location parse(const std::string& text);

  std::optional<std::string> queryParameter(const std::string& name) const;
};

}  // namespace tavro::platform::ui
