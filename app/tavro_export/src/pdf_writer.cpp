#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "tavro_export/emphasis.hpp"
#include "tavro_export/pdf.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_platform/text/regex.hpp"
#include "tavro_platform/text/text_case.hpp"
#include "tavro_platform/text/utf16.hpp"

namespace tavro::exporting {

namespace {

std::string readFontFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("The font file " + path.string() + " could not be read.");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

PdfFonts loadFamily(const std::filesystem::path& folder, const std::string& family) {
  return {readFontFile(folder / (family + "-Regular.ttf")), readFontFile(folder / (family + "-Italic.ttf")),
          readFontFile(folder / (family + "-Bold.ttf")), readFontFile(folder / (family + "-BoldItalic.ttf"))};
}

constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr double kMargin = 72;
constexpr double kScriptLeftMargin = 108;
constexpr double kHeaderGap = 18;

enum Font { regular = 0, italic = 1, bold = 2, boldItalic = 3 };

Font fontFor(bool isItalic, bool isBold) {
  return isItalic && isBold ? boldItalic : isItalic ? italic : isBold ? bold : regular;
}

// One FreeType face with what it needs; cairo frees it when it drops the
// font face, since its caches may outlive our use of the face.
struct OwnedFace {
  std::string bytes;
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  static void destroy(void* data) {
    auto* owned = static_cast<OwnedFace*>(data);
    if (owned->face) FT_Done_Face(owned->face);
    if (owned->library) FT_Done_FreeType(owned->library);
    delete owned;
  }
};

const cairo_user_data_key_t kOwnedFaceKey{};

// Four TrueType faces made from font bytes, as cairo font faces.
class FontSet {
 public:
  explicit FontSet(const PdfFonts& fonts) {
    const std::array<const std::string*, 4> bytes{&fonts.regular, &fonts.italic, &fonts.bold, &fonts.boldItalic};
    for (int i = 0; i < 4; ++i) {
      auto owned = std::make_unique<OwnedFace>();
      owned->bytes = bytes[i]->empty() ? fonts.regular : *bytes[i];
      if (FT_Init_FreeType(&owned->library) ||
          FT_New_Memory_Face(owned->library, reinterpret_cast<const FT_Byte*>(owned->bytes.data()),
                             static_cast<FT_Long>(owned->bytes.size()), 0, &owned->face)) {
        OwnedFace::destroy(owned.release());
        throw std::runtime_error("A font for the PDF could not be read.");
      }
      faces_[i] = owned->face;
      cairoFaces_[i] = cairo_ft_font_face_create_for_ft_face(owned->face, 0);
      if (cairo_font_face_set_user_data(cairoFaces_[i], &kOwnedFaceKey, owned.get(), &OwnedFace::destroy) !=
          CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("A font for the PDF could not be read.");
      }
      owned.release();
    }
  }
  ~FontSet() {
    for (cairo_font_face_t* face : cairoFaces_) {
      if (face) cairo_font_face_destroy(face);
    }
  }
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  cairo_font_face_t* face(Font font) const { return cairoFaces_[font]; }
  bool hasGlyph(char32_t c) const { return FT_Get_Char_Index(faces_[regular], c) != 0; }

 private:
  std::array<FT_Face, 4> faces_{};
  std::array<cairo_font_face_t*, 4> cairoFaces_{};
};

enum class Align { left, centre, right };

struct Span {
  std::string text;  // UTF-8, filtered
  Font font = regular;
  double size = 12;
};

// One block of text as the layout sees it.
struct Paragraph {
  std::vector<Span> spans;
  double lineSpacing = 0;
  double spaceBefore = 0;
  double spaceAfter = 0;
  double leftIndent = 0;
  double rightIndent = 0;
  double firstLineIndent = 0;
  Align align = Align::left;
  bool underline = false;
};

struct Piece {
  std::string text;
  Font font;
  double size;
  double width;
};

struct Line {
  std::vector<Piece> pieces;
  double width = 0;
  double ascent = 0;
  double height = 0;
};

class Renderer {
 public:
  Renderer(const ExportManuscript& manuscript, const FontSet& fonts, std::function<std::u16string(std::u16string_view)> filter,
           std::chrono::system_clock::time_point now)
      : manuscript_(manuscript), fonts_(fonts), filter_(std::move(filter)), now_(now) {}

  std::string build() {
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&Renderer::write, &bytes_, kPageWidth, kPageHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, platform::toUtf8(manuscript_.title).c_str());
    if (manuscript_.author) {
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, platform::toUtf8(*manuscript_.author).c_str());
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Tavro");
    const std::string stamp = isoSeconds(now_);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, stamp.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, stamp.c_str());
    cr_ = cairo_create(surface);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    titlePage();
    for (const std::vector<const ExportDocument*>& group : pageGroups()) {
      newPage();
      for (const ExportDocument* document : group) {
        for (const ExportBlock& block : document->blocks) flow(paragraphFor(block));
      }
    }
    cairo_show_page(cr_);
    cairo_destroy(cr_);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("The PDF could not be written.");
    return bytes_;
  }

 private:
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  }

  bool script() const { return manuscript_.isScript(); }
  double leftMargin() const { return script() ? kScriptLeftMargin : kMargin; }
  double contentWidth() const { return kPageWidth - leftMargin() - kMargin; }
  double baseLineSpacing() const { return script() ? 0 : 12; }

  std::string filtered(std::u16string_view text) const { return platform::toUtf8(filter_(text)); }

  void useFont(Font font, double size) {
    cairo_set_font_face(cr_, fonts_.face(font));
    cairo_set_font_size(cr_, size);
  }

  double measure(const std::string& text, Font font, double size) {
    useFont(font, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    return extents.x_advance;
  }

  Span span(std::u16string_view text, Font font = regular, double size = 12) { return {filtered(text), font, size}; }

  // Greedy line breaking at spaces; a line feed ends a line.
  std::vector<Line> lines(const Paragraph& paragraph) {
    std::vector<Line> out(1);
    double available = contentWidth() - paragraph.leftIndent - paragraph.rightIndent - paragraph.firstLineIndent;
    out.back().width = 0;
    auto finish = [&] {
      while (!out.back().pieces.empty() && out.back().pieces.back().text == " ") {
        out.back().width -= out.back().pieces.back().width;
        out.back().pieces.pop_back();
      }
      out.emplace_back();
      available = contentWidth() - paragraph.leftIndent - paragraph.rightIndent;
    };
    for (const Span& s : paragraph.spans) {
      std::size_t i = 0;
      while (i < s.text.size()) {
        std::size_t end = i;
        if (s.text[i] == '\n' || s.text[i] == ' ') {
          end = i + 1;
        } else {
          while (end < s.text.size() && s.text[end] != ' ' && s.text[end] != '\n') ++end;
        }
        const std::string token = s.text.substr(i, end - i);
        i = end;
        if (token == "\n") {
          finish();
          continue;
        }
        if (token == " " && out.back().pieces.empty()) continue;
        const double width = measure(token, s.font, s.size);
        if (token != " " && out.back().width + width > available && !out.back().pieces.empty()) finish();
        out.back().pieces.push_back({token, s.font, s.size, width});
        out.back().width += width;
      }
    }
    for (Line& line : out) {
      double size = 0;
      for (const Piece& piece : line.pieces) size = std::max(size, piece.size);
      if (size == 0) size = paragraph.spans.empty() ? 12 : paragraph.spans.front().size;
      useFont(paragraph.spans.empty() ? regular : paragraph.spans.front().font, size);
      cairo_font_extents_t extents;
      cairo_font_extents(cr_, &extents);
      line.ascent = extents.ascent;
      line.height = extents.height;
    }
    return out;
  }

  void drawLine(const Line& line, const Paragraph& paragraph, double x0, double width, double top) {
    double x = x0;
    if (paragraph.align == Align::centre) x += (width - line.width) / 2;
    if (paragraph.align == Align::right) x += width - line.width;
    const double baseline = top + line.ascent;
    for (const Piece& piece : line.pieces) {
      useFont(piece.font, piece.size);
      cairo_move_to(cr_, x, baseline);
      cairo_show_text(cr_, piece.text.c_str());
      x += piece.width;
    }
    if (paragraph.underline && line.width > 0) {
      cairo_set_line_width(cr_, 0.6);
      cairo_move_to(cr_, x - line.width, baseline + 1.5);
      cairo_line_to(cr_, x, baseline + 1.5);
      cairo_stroke(cr_);
    }
  }

  void titlePage() {
    std::vector<Paragraph> top;
    if (!script()) top.push_back({{span(approximateWordCount(manuscript_))}, 0, 0, 0, 0, 0, 0, Align::right});
    std::vector<Paragraph> block{{{span(platform::toUpperCase(manuscript_.title), regular, script() ? 12 : 16)},
                                  baseLineSpacing(), 0, 0, 0, 0, 0, Align::centre}};
    if (const std::u16string* author = manuscript_.presentAuthor()) {
      block.push_back({{span(script() ? u"Written by" : u"by")}, baseLineSpacing(), 24, 0, 0, 0, 0, Align::centre});
      block.push_back({{span(*author)}, baseLineSpacing(), 12, 0, 0, 0, 0, Align::centre});
    }
    double fixed = 0;
    std::vector<std::vector<Line>> topLines, blockLines;
    for (const Paragraph& p : top) {
      topLines.push_back(lines(p));
      for (const Line& l : topLines.back()) fixed += l.height + p.lineSpacing;
    }
    for (const Paragraph& p : block) {
      blockLines.push_back(lines(p));
      fixed += p.spaceBefore;
      for (const Line& l : blockLines.back()) fixed += l.height + p.lineSpacing;
    }
    const double free = std::max(0.0, kPageHeight - 2 * kMargin - fixed);
    double y = kMargin;
    auto draw = [&](const std::vector<Paragraph>& paragraphs, const std::vector<std::vector<Line>>& laid) {
      for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        y += paragraphs[i].spaceBefore;
        for (const Line& l : laid[i]) {
          drawLine(l, paragraphs[i], leftMargin(), contentWidth(), y);
          y += l.height + paragraphs[i].lineSpacing;
        }
      }
    };
    draw(top, topLines);
    y += free / 3;
    draw(block, blockLines);
  }

  std::vector<std::vector<const ExportDocument*>> pageGroups() const {
    std::vector<std::vector<const ExportDocument*>> groups;
    for (const ExportDocument& document : manuscript_.documents) {
      if (groups.empty() || (manuscript_.chaptersOnNewPage && document.startsChapter)) groups.emplace_back();
      groups.back().push_back(&document);
    }
    return groups;
  }

  void newPage() {
    cairo_show_page(cr_);
    ++page_;
    y_ = kMargin;
    std::u16string text;
    if (script()) {
      if (page_ > 2) text = platform::toUtf16(std::to_string(page_ - 1)) + u".";
    } else {
      std::vector<std::u16string> parts;
      if (manuscript_.author) {
        static const platform::Regex space(u"\\s+");
        const std::u16string trimmed = trim(*manuscript_.author);
        const auto matches = space.allMatches(trimmed);
        const std::u16string last = matches.empty() ? trimmed : trimmed.substr(matches.back().span.end);
        if (!last.empty()) parts.push_back(last);
      }
      parts.push_back(platform::toUpperCase(manuscript_.title));
      parts.push_back(platform::toUtf16(std::to_string(page_ - 1)));
      text = join(parts, u" / ");
    }
    const Paragraph header{{span(text)}, 0, 0, 0, 0, 0, 0, Align::right};
    const std::vector<Line> laid = lines(header);
    for (const Line& l : laid) {
      drawLine(l, header, leftMargin(), contentWidth(), y_);
      y_ += l.height;
    }
    y_ += kHeaderGap;
    pageTop_ = y_;
  }

  void flow(const Paragraph& paragraph) {
    if (y_ > pageTop_) y_ += paragraph.spaceBefore;
    bool first = true;
    for (const Line& l : lines(paragraph)) {
      if (y_ + l.height > kPageHeight - kMargin && y_ > pageTop_) newPage();
      const double indent = paragraph.leftIndent + (first ? paragraph.firstLineIndent : 0);
      drawLine(l, paragraph, leftMargin() + indent, contentWidth() - indent - paragraph.rightIndent, y_);
      y_ += l.height + paragraph.lineSpacing;
      first = false;
    }
    y_ += paragraph.spaceAfter;
  }

  Paragraph paragraphFor(const ExportBlock& block) {
    if (const auto* p = std::get_if<ParagraphBlock>(&block)) {
      Paragraph out{{}, baseLineSpacing(), 0, 0, 0, 0, script() ? 0.0 : 36.0, Align::left};
      for (const ExportRun& run : normalizeRuns(p->runs)) out.spans.push_back(span(run.text, fontFor(run.italic, run.bold)));
      return out;
    }
    if (const auto* h = std::get_if<HeadingBlock>(&block)) {
      return h->level <= 1 ? Paragraph{{span(h->text, bold, 13)}, 0, 12, 6}
                           : Paragraph{{span(h->text, boldItalic, 12)}, 0, 12, 6};
    }
    if (const auto* s = std::get_if<ScriptBlock>(&block)) return scriptElement(*s);
    return {{span(manuscript_.sceneSeparator)}, baseLineSpacing(), 6, 6, 0, 0, 0, Align::centre};
  }

  Paragraph scriptElement(const ScriptBlock& block) {
    using K = ScriptElementKind;
    const double spacing = baseLineSpacing();
    const std::u16string text = displayScriptText(block);
    switch (block.kind) {
      case K::sceneHeading: return {{span(text, bold)}, spacing, 24};
      case K::action:
      case K::shot: return {{span(text)}, spacing, 12};
      case K::character: return {{span(text)}, spacing, 12, 0, 158.4};
      case K::parenthetical: return {{span(text)}, spacing, 0, 0, 115.2, 172.8};
      case K::dialogue: return {{span(text)}, spacing, 0, 0, 72, 108};
      case K::transition: return {{span(text)}, spacing, 12, 0, 0, 0, 0, Align::right};
      case K::actHeading: return {{span(text)}, spacing, 24, 12, 0, 0, 0, Align::centre, true};
    }
    return {{span(text)}, spacing};
  }

  const ExportManuscript& manuscript_;
  const FontSet& fonts_;
  std::function<std::u16string(std::u16string_view)> filter_;
  std::chrono::system_clock::time_point now_;
  std::string bytes_;
  cairo_t* cr_ = nullptr;
  int page_ = 1;
  double y_ = kMargin;
  double pageTop_ = kMargin;
};

}  // namespace

StandardPdfFonts StandardPdfFonts::load(const std::filesystem::path& folder) {
  return {loadFamily(folder, "LiberationSerif"), loadFamily(folder, "LiberationMono")};
}

std::string renderPdf(const ExportManuscript& manuscript, const std::optional<PdfFonts>& fonts,
                      const StandardPdfFonts& standard, std::chrono::system_clock::time_point now) {
  const bool own = fonts && !manuscript.isScript();
  const FontSet set(own ? *fonts : manuscript.isScript() ? standard.mono : standard.serif);
  std::function<std::u16string(std::u16string_view)> filter = latin1Fallback;
  if (own) {
    filter = [&set](std::u16string_view text) {
      return substituteForFont(text, [&set](char32_t c) { return set.hasGlyph(c); });
    };
  }
  return Renderer(manuscript, set, filter, now).build();
}

platform::Task<std::string> exportPdf(platform::Worker& worker, ExportManuscript manuscript,
                                      std::optional<PdfFonts> fonts, StandardPdfFonts standard,
                                      std::chrono::system_clock::time_point now) {
  return worker.run([manuscript = std::move(manuscript), fonts = std::move(fonts), standard = std::move(standard),
                     now](const platform::CancellationToken&) { return renderPdf(manuscript, fonts, standard, now); });
}

}  // namespace tavro::exporting
