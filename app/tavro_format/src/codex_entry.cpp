#include "tavro_format/codex_entry.hpp"

#include "codec_text.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/markdown_codec.hpp"
#include "tavro_format/project_folder.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <cstdio>
#include <map>

namespace tavro::format {
namespace {

// A quoted front matter value. Line breaks and other control characters
// are escaped too, so that a value can never end its line and add a key.
std::string quote(const std::string& value) {
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string trim(const std::string& text) { return platform::toUtf8(codec_text::trim(codec_text::toUtf16(text))); }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reverses quote(); a value without surrounding quotes is taken as it is.
std::string unquote(const std::string& raw) {
  std::string value = trim(raw);
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
  std::string inner = value.substr(1, value.size() - 2), out;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] != '\\' || i + 1 == inner.size()) {
      out += inner[i];
      continue;
    }
    char next = inner[++i];
    switch (next) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        int code = 0;
        bool valid = i + 4 < inner.size();
        for (std::size_t k = 1; valid && k <= 4; ++k) {
          int digit = hexValue(inner[i + k]);
          valid = digit >= 0 && (code = code * 16 + digit, true);
        }
        if (valid && code < 0x80) {
          out += static_cast<char>(code);
          i += 4;
        } else {
          out += "\\u";
        }
        break;
      }
      case '"':
      case '\\': out += next; break;
      default: out += '\\', out += next;
    }
  }
  return out;
}

std::vector<std::string> parseAliases(std::string value) {
  if (value.starts_with('[')) value = value.size() >= 2 ? value.substr(1, value.size() - 2) : "";
  std::vector<std::string> aliases;
  const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  for (std::size_t i = 0; i < value.size();) {
    if (value[i] == '"') {
      std::size_t j = i + 1;
      while (j < value.size() && value[j] != '"') j += value[j] == '\\' && j + 1 < value.size() ? 2 : 1;
      if (j < value.size()) {
        std::string alias = unquote(value.substr(i, j - i + 1));
        if (!trim(alias).empty()) aliases.push_back(alias);
        i = j + 1;
        continue;
      }
    }
    if (value[i] == ',' || isSpace(value[i])) {
      ++i;
      continue;
    }
    std::size_t comma = std::min(value.find(',', i), value.size());
    std::string alias = trim(value.substr(i, comma - i));
    if (!alias.empty()) aliases.push_back(alias);
    i = comma;
  }
  return aliases;
}

std::string withUnixLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

const std::array<Argb, 12> characterPalette = {0xFFA33B2B, 0xFF2B4C7E, 0xFF2F6B4F, 0xFF6B3F8E, 0xFF8E5E12, 0xFF1F6F78,
                                               0xFF9A4A6A, 0xFF4F5B2A, 0xFFB35A00, 0xFF00699E, 0xFF5B3A29, 0xFF7A1E48};

std::string CodexEntry::encode() const {
  std::string text = "---\nid: " + id + "\nkind: " + kind + "\nname: " + quote(name) + "\naliases: [";
  for (std::size_t i = 0; i < aliases.size(); ++i) text += (i ? ", " : "") + quote(aliases[i]);
  text += "]\nkeepOutOfAi: " + std::string(keepOutOfAi ? "true" : "false") + "\n";
  if (color) text += "color: \"" + colorToHex(*color) + "\"\n";
  if (voice) text += "voice: " + quote(*voice) + "\n";
  if (voiceEngine) text += "voiceEngine: " + quote(*voiceEngine) + "\n";
  text += "---\n";
  std::string markdown = markdown::encode(body);
  if (!markdown.empty()) text += "\n" + markdown;
  return text;
}

CodexEntry CodexEntry::decode(const std::string& original, const std::string& path) {
  // A byte-order mark, as another editor may write one, stands before the
  // front matter and is no part of it.
  std::string text =
      withUnixLineEnds(std::string_view(original).starts_with("\xEF\xBB\xBF") ? original.substr(3) : original);
  std::size_t close = text.starts_with("---\n") ? text.find("\n---", 4) : std::string::npos;
  if (close == std::string::npos) throw FormatException("Codex entry has no front matter");
  std::string frontMatter = text.substr(4, close - 4);
  std::size_t bodyStart = close + 4;
  if (bodyStart < text.size() && text[bodyStart] == '\n') ++bodyStart;

  std::map<std::string, std::string> values;
  for (std::size_t start = 0; start <= frontMatter.size();) {
    std::size_t newline = std::min(frontMatter.find('\n', start), frontMatter.size());
    std::string line = frontMatter.substr(start, newline - start);
    std::size_t colon = line.find(':');
    if (colon != std::string::npos && colon > 0) values[trim(line.substr(0, colon))] = trim(line.substr(colon + 1));
    start = newline + 1;
  }
  const auto value = [&](const char* key) -> const std::string* {
    auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
  };

  CodexEntry entry;
  if (!value("id")) throw FormatException("Codex entry has no id");
  entry.id = *value("id");
  if (value("kind")) entry.kind = *value("kind");
  if (value("name")) entry.name = unquote(*value("name"));
  entry.aliases = parseAliases(value("aliases") ? *value("aliases") : "[]");
  entry.keepOutOfAi = value("keepOutOfAi") && *value("keepOutOfAi") == "true";
  if (value("color")) entry.color = colorFromHex(unquote(*value("color")));
  if (value("voice")) entry.voice = unquote(*value("voice"));
  if (value("voiceEngine")) entry.voiceEngine = unquote(*value("voiceEngine"));
  entry.body = ProjectFolder::decodeText(path, std::string_view(text).substr(std::min(bodyStart, text.size())));
  return entry;
}

Argb nextCharacterColor(const std::vector<std::optional<Argb>>& colours) {
  std::array<int, 12> counts{};
  for (const auto& colour : colours) {
    auto found = colour ? std::find(characterPalette.begin(), characterPalette.end(), *colour) : characterPalette.end();
    if (found != characterPalette.end()) ++counts[static_cast<std::size_t>(found - characterPalette.begin())];
  }
  auto least = std::min_element(counts.begin(), counts.end());
  return characterPalette[static_cast<std::size_t>(least - counts.begin())];
}

}  // namespace tavro::format
