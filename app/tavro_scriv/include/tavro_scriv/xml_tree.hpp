#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A light XML tree in which every node remembers the range of the source
// text it came from. Offsets count UTF-16 code units of the text given to
// parse (as other offsets into text do), not its UTF-8 bytes.
namespace tavro::scriv {

enum class SpanNodeKind { element, text, opaque };

class SpanNode {
 public:
  SpanNode(SpanNodeKind kind, std::int64_t start, std::int64_t end) : kind_(kind), start_(start), end_(end) {}
  virtual ~SpanNode() = default;
  SpanNode(const SpanNode&) = delete;
  SpanNode& operator=(const SpanNode&) = delete;

  SpanNodeKind kind() const { return kind_; }
  std::int64_t start() const { return start_; }  // inclusive
  std::int64_t end() const { return end_; }      // exclusive

 private:
  SpanNodeKind kind_;
  std::int64_t start_;
  std::int64_t end_;
};

struct SpanAttribute {
  std::string name;
  std::string value;  // references resolved
};

class SpanElement;
using SpanElementPtr = std::shared_ptr<const SpanElement>;
using SpanNodePtr = std::shared_ptr<const SpanNode>;

class SpanElement final : public SpanNode {
 public:
  SpanElement(std::int64_t start, std::int64_t end, std::string name, std::vector<SpanAttribute> attributes,
              std::vector<SpanNodePtr> children)
      : SpanNode(SpanNodeKind::element, start, end),
        name_(std::move(name)),
        attributes_(std::move(attributes)),
        children_(std::move(children)) {}

  const std::string& name() const { return name_; }
  const std::vector<SpanAttribute>& attributes() const { return attributes_; }
  const std::vector<SpanNodePtr>& children() const { return children_; }

  std::vector<SpanElementPtr> elements() const;
  // First child element of exactly this name, or null.
  SpanElementPtr child(std::string_view name) const;
  std::vector<SpanElementPtr> childrenNamed(std::string_view name) const;
  std::optional<std::string> childText(std::string_view name) const;
  std::optional<std::string> attr(std::string_view name) const;
  // All text below the element, depth first; not trimmed.
  std::string text() const;
  std::string toString() const;

 private:
  std::string name_;
  std::vector<SpanAttribute> attributes_;
  std::vector<SpanNodePtr> children_;
};

class SpanText final : public SpanNode {
 public:
  SpanText(std::int64_t start, std::int64_t end, std::string text)
      : SpanNode(SpanNodeKind::text, start, end), text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Comments, processing instructions and declarations: only their range.
class SpanOpaque final : public SpanNode {
 public:
  SpanOpaque(std::int64_t start, std::int64_t end) : SpanNode(SpanNodeKind::opaque, start, end) {}
};

class SpanXmlException : public std::runtime_error {
 public:
  SpanXmlException(std::string message, std::optional<std::int64_t> position);
  const std::string& message() const { return message_; }
  const std::optional<std::int64_t>& position() const { return position_; }

 private:
  std::string message_;
  std::optional<std::int64_t> position_;
};

struct SpanDocument {
  SpanElementPtr root;

  // Fails with SpanXmlException, and nothing else, on ill-formed input.
  static SpanDocument parse(std::string_view text);
};

}  // namespace tavro::scriv
