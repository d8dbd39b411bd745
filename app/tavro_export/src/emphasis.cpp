#include "tavro_export/emphasis.hpp"

#include <optional>
#include <variant>

#include "tavro_export/text_utils.hpp"
#include "tavro_platform/text/regex.hpp"
#include "tavro_platform/text/utf16.hpp"

namespace tavro::exporting {

using platform::Regex;

std::vector<ExportRun> normalizeRuns(const std::vector<ExportRun>& runs) {
  std::vector<ExportRun> out;
  for (const ExportRun& run : runs) {
    if (run.text.empty()) continue;
    if (!out.empty() && out.back().italic == run.italic && out.back().bold == run.bold) {
      out.back().text += run.text;
    } else {
      out.push_back(run);
    }
  }
  return out;
}

std::vector<ExportRun> tightenRuns(const std::vector<ExportRun>& runs) {
  const std::vector<ExportRun> normal = normalizeRuns(runs);
  const ExportRun none;
  std::vector<ExportRun> out;
  for (std::size_t i = 0; i < normal.size(); ++i) {
    const ExportRun& run = normal[i];
    if (!run.italic && !run.bold) {
      out.push_back(run);
      continue;
    }
    const ExportRun& prev = i > 0 ? normal[i - 1] : none;
    const ExportRun& next = i + 1 < normal.size() ? normal[i + 1] : none;
    std::u16string afterLead = trimLeft(run.text);
    std::u16string core = trimRight(afterLead);
    if (core.empty()) {
      out.push_back({run.text, false, false});
      continue;
    }
    std::u16string lead = run.text.substr(0, run.text.size() - afterLead.size());
    std::u16string tail = afterLead.substr(core.size());
    if (!lead.empty()) out.push_back({lead, run.italic && prev.italic, run.bold && prev.bold});
    out.push_back({core, run.italic, run.bold});
    if (!tail.empty()) out.push_back({tail, run.italic && next.italic, run.bold && next.bold});
  }
  return normalizeRuns(out);
}

std::u16string renderEmphasis(const std::vector<ExportRun>& runs,
                              const std::function<std::u16string(std::u16string_view)>& escape) {
  std::u16string out;
  bool italic = false;
  bool bold = false;
  auto delimiters = [](bool italicChanges, bool boldChanges) {
    return std::u16string((italicChanges ? 1 : 0) + (boldChanges ? 2 : 0), u'*');
  };
  for (const ExportRun& run : tightenRuns(runs)) {
    out += delimiters(run.italic != italic, run.bold != bold);
    out += escape(run.text);
    italic = run.italic;
    bold = run.bold;
  }
  out += delimiters(italic, bold);
  return out;
}

namespace {

const Regex& linkRe() {
  static const Regex re(u"!?\\[([^\\]\\n]*)\\]\\(([^)\\n]*)\\)");
  return re;
}

const Regex& whiteSpaceRe() {
  static const Regex re(u"^\\s$");
  return re;
}

const Regex& letterOrDigitRe() {
  static const Regex re(u"^[\\p{L}\\p{N}]$");
  return re;
}

// The whole character that starts at index, or ends just before it.
std::u16string_view characterAt(std::u16string_view text, std::size_t index) {
  std::size_t length = index + 1 < text.size() && platform::isHighSurrogate(text[index]) &&
                               platform::isLowSurrogate(text[index + 1])
                           ? 2
                           : 1;
  return text.substr(index, length);
}

std::u16string_view characterBefore(std::u16string_view text, std::size_t index) {
  std::size_t length =
      index >= 2 && platform::isLowSurrogate(text[index - 1]) && platform::isHighSurrogate(text[index - 2]) ? 2 : 1;
  return text.substr(index - length, length);
}

bool isAsciiPunctuation(char16_t c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

struct Delim {
  char16_t character;
  int count;
  bool canOpen;
  bool canClose;
  bool literalItalic = false;
  bool literalBold = false;
};

using Token = std::variant<std::u16string, Delim>;

// Pairs delimiters: one italic and one bold delimiter may be open at a time.
void pairDelimiters(std::vector<Token>& tokens) {
  Delim* openItalic = nullptr;
  Delim* openBold = nullptr;
  auto decide = [](Delim& delim, Delim*& open, bool& literal) {
    if (open && delim.canClose) {
      open = nullptr;
    } else if (open || !delim.canOpen) {
      literal = true;
    } else {
      open = &delim;
    }
  };
  for (Token& token : tokens) {
    auto* delim = std::get_if<Delim>(&token);
    if (!delim) continue;
    if (delim->count != 2) decide(*delim, openItalic, delim->literalItalic);
    if (delim->count != 1) decide(*delim, openBold, delim->literalBold);
  }
  if (openItalic) openItalic->literalItalic = true;
  if (openBold) openBold->literalBold = true;
}

std::vector<ExportRun> resolve(std::vector<Token>& tokens) {
  pairDelimiters(tokens);
  std::vector<ExportRun> runs;
  bool italic = false;
  bool bold = false;
  for (const Token& token : tokens) {
    if (const auto* text = std::get_if<std::u16string>(&token)) {
      runs.push_back({*text, italic, bold});
      continue;
    }
    const Delim& delim = std::get<Delim>(token);
    if (delim.count != 2) {
      if (delim.literalItalic) {
        runs.push_back({std::u16string(1, delim.character), italic, bold});
      } else {
        italic = !italic;
      }
    }
    if (delim.count != 1) {
      if (delim.literalBold) {
        runs.push_back({std::u16string(2, delim.character), italic, bold});
      } else {
        bold = !bold;
      }
    }
  }
  return normalizeRuns(runs);
}

}  // namespace

std::vector<ExportRun> parseEmphasis(std::u16string_view text) {
  std::vector<Token> tokens;
  std::u16string buffer;
  auto flush = [&] {
    if (!buffer.empty()) tokens.emplace_back(std::move(buffer));
    buffer.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (c == u'\\' && i + 1 < text.size() && isAsciiPunctuation(text[i + 1])) {
      buffer += text[i + 1];
      i += 2;
      continue;
    }
    if (c == u'`') {
      std::size_t runEnd = i;
      while (runEnd < text.size() && text[runEnd] == u'`') ++runEnd;
      const std::u16string fence(runEnd - i, u'`');
      std::size_t close = text.find(fence, runEnd);
      if (close == std::u16string_view::npos) {
        buffer += fence;
        i = runEnd;
      } else {
        buffer += trim(text.substr(runEnd, close - runEnd));
        i = close + fence.size();
      }
      continue;
    }
    if (c == u'[' || (c == u'!' && i + 1 < text.size() && text[i + 1] == u'[')) {
      auto match = linkRe().firstMatch(text, i);
      if (match && match->span.start == i) {
        flush();
        const platform::TextSpan label = *match->groups[0];
        for (const ExportRun& run : parseEmphasis(text.substr(label.start, label.length()))) {
          tokens.emplace_back(run.text);
        }
        i = match->span.end;
        continue;
      }
      buffer += c;
      ++i;
      continue;
    }
    if (c == u'*' || c == u'_') {
      std::size_t runEnd = i;
      while (runEnd < text.size() && text[runEnd] == c) ++runEnd;
      const int count = static_cast<int>(runEnd - i);
      const bool hasBefore = i > 0;
      const bool hasAfter = runEnd < text.size();
      bool canOpen = hasAfter && !whiteSpaceRe().hasMatch(characterAt(text, runEnd));
      bool canClose = hasBefore && !whiteSpaceRe().hasMatch(characterBefore(text, i));
      if (c == u'_' && hasBefore && hasAfter && letterOrDigitRe().hasMatch(characterBefore(text, i)) &&
          letterOrDigitRe().hasMatch(characterAt(text, runEnd))) {
        canOpen = canClose = false;
      }
      if (count > 3 || (!canOpen && !canClose)) {
        buffer.append(text.substr(i, count));
      } else {
        flush();
        tokens.emplace_back(Delim{c, count, canOpen, canClose});
      }
      i = runEnd;
      continue;
    }
    buffer += c;
    ++i;
  }
  flush();
  return resolve(tokens);
}

}  // namespace tavro::exporting
