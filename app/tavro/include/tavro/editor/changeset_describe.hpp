#pragma once

#include <tavro_format/project_meta.hpp>
#include <tavro_format/structure.hpp>

#include <map>
#include <optional>
#include <string>

// What the one-line summaries of change set items need of the open project.
namespace tavro::editor {

class DescribeContext {
 public:
  // The context without a project: no structure, no statuses, leaf "document".
  DescribeContext() = default;
  DescribeContext(std::optional<format::Structure> structure, std::map<std::string, std::string> statuses,
                  std::string leafName);

  // The open project's: its binder, its status names and its document word.
  static DescribeContext of(const format::Structure& structure, const format::ProjectMeta& meta);

  const std::map<std::string, std::string>& statuses() const { return statuses_; }
  const std::string& leafName() const { return leafName_; }
  // The title of the binder node, or nothing.
  std::optional<std::string> titleOf(const std::string& id) const;
  // The document word in lower case: "scene"; leaves(n) adds "s" unless n is 1.
  std::string leaf() const;
  std::string leaves(std::size_t count) const;

 private:
  std::optional<format::Structure> structure_;
  std::map<std::string, std::string> statuses_;
  std::string leafName_ = "document";
};

// A name in curly quotes, as summaries and failure sentences show it.
std::string curlyQuoted(const std::string& text);

}  // namespace tavro::editor
