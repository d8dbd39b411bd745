#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "pdf_lines.hpp"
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
// A screenplay's page is its unit of time: single-spaced 12-point Courier
// at six lines an inch, the body from the top margin, the page number in
// the margin above it.
constexpr double kScriptLinePitch = 12;
constexpr double kScriptHeaderTop = 36;

enum Font { regular = 0, italic = 1, bold = 2, boldItalic = 3 };

Font fontFor(bool isItalic, bool isBold) {
  return isItalic && isBold ? boldItalic : isItalic ? italic : isBold ? bold : regular;
}

// The faces that take over, script by script, where the manuscript's font
// has no glyph: Debian's Noto faces, chosen for text that PDF readers
// extract in reading order. The Chinese, Japanese and Korean faces follow,
// by region, since each draws the characters they share its own way.
constexpr const char* kFallbackFamilies =
    "Noto Serif,Noto Sans Arabic,Noto Serif Hebrew,Noto Sans Hebrew,Noto Sans Devanagari,Noto Sans Thai,";
constexpr const char* kMonoFallbackFamilies =
    "Noto Sans Mono,Noto Sans Arabic,Noto Serif Hebrew,Noto Sans Hebrew,Noto Sans Devanagari,Noto Sans Thai,";

// The regions of the Noto CJK faces, in the order FontSet keeps them.
enum class Cjk { simplifiedChinese, traditionalChinese, hongKong, japanese, korean };
constexpr const char* kCjkRegions[] = {"SC", "TC", "HK", "JP", "KR"};

// The region of a language tag ("ja", "zh-Hant-TW"), when it names one.
std::optional<Cjk> cjkOfLanguage(std::string_view tag) {
  std::string lower;
  for (char c : tag) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c == '_' ? '-' : c;
  const auto is = [&](std::string_view language) {
    return lower == language || lower.starts_with(std::string(language) + "-");
  };
  if (is("ja")) return Cjk::japanese;
  if (is("ko")) return Cjk::korean;
  if (is("zh")) {
    if (lower.find("-hk") != std::string::npos) return Cjk::hongKong;
    if (lower.find("-hant") != std::string::npos || lower.find("-tw") != std::string::npos ||
        lower.find("-mo") != std::string::npos) {
      return Cjk::traditionalChinese;
    }
    return Cjk::simplifiedChinese;
  }
  return std::nullopt;
}

// The region that a text's own script shows: kana is Japanese, hangul
// Korean; Han characters alone say nothing.
std::optional<Cjk> cjkOfScript(std::u16string_view text) {
  for (char16_t c : text) {
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F)) {
      return Cjk::japanese;
    }
    if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) {
      return Cjk::korean;
    }
  }
  return std::nullopt;
}

// A private font configuration: the system's fonts for fallback, and the
// manuscript's own faces, written to a folder of their own for as long as
// the document is being made (font configuration and shaping read files).
class FontSet {
 public:
  FontSet(const PdfFonts& fonts, bool monospace) {
    try {
      prepare(fonts, monospace);
    } catch (...) {
      release();
      throw;
    }
  }
  ~FontSet() { release(); }
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  PangoFontMap* map() const { return map_; }
  // The manuscript's family, then the fallback families with the CJK faces
  // of the region.
  const std::string& families(Cjk region) const { return families_[static_cast<std::size_t>(region)]; }
  bool hasGlyph(char32_t c) const { return charset_ && FcCharSetHasChar(charset_, c); }

 private:
  void prepare(const PdfFonts& fonts, bool monospace) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavro-pdf-fonts-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("The fonts for the PDF could not be prepared.");
    folder_ = pattern;
    config_ = FcInitLoadConfigAndFonts();
    if (!config_) throw std::runtime_error("The fonts for the PDF could not be prepared.");
    const std::array<const std::string*, 4> bytes{&fonts.regular, &fonts.italic, &fonts.bold, &fonts.boldItalic};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // A missing face is left to the configuration, which slants or
      // emboldens the regular one.
      if (bytes[i]->empty()) continue;
      const std::filesystem::path file = folder_ / ("face-" + std::to_string(i) + ".ttf");
      std::ofstream out(file, std::ios::binary);
      out << *bytes[i];
      out.close();
      if (!out || !FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(file.c_str()))) {
        throw std::runtime_error("A font for the PDF could not be read.");
      }
      if (i == regular) readRegular(file);
    }
    map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!map_) throw std::runtime_error("The fonts for the PDF could not be prepared.");
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), config_);
    for (std::size_t region = 0; region < families_.size(); ++region) {
      const std::string cjk = kCjkRegions[region];
      families_[region] = family_ + "," + (monospace ? kMonoFallbackFamilies : kFallbackFamilies) +
                          (monospace ? "Noto Sans Mono CJK " + cjk + "," : "Noto Serif CJK " + cjk + ",") +
                          "Noto Sans CJK " + cjk;
    }
  }

  void release() {
    if (map_) g_object_unref(map_);
    if (charset_) FcCharSetDestroy(charset_);
    if (config_) FcConfigDestroy(config_);
    map_ = nullptr;
    charset_ = nullptr;
    config_ = nullptr;
    if (!folder_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(folder_, ignored);
    }
  }

  void readRegular(const std::filesystem::path& file) {
    int count = 0;
    FcPattern* face = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &count);
    FcChar8* family = nullptr;
    FcCharSet* charset = nullptr;
    if (!face || FcPatternGetString(face, FC_FAMILY, 0, &family) != FcResultMatch ||
        FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) != FcResultMatch) {
      if (face) FcPatternDestroy(face);
      throw std::runtime_error("A font for the PDF could not be read.");
    }
    family_ = reinterpret_cast<const char*>(family);
    charset_ = FcCharSetCopy(charset);
    FcPatternDestroy(face);
  }

  std::filesystem::path folder_;
  FcConfig* config_ = nullptr;
  PangoFontMap* map_ = nullptr;
  FcCharSet* charset_ = nullptr;
  std::string family_;
  std::array<std::string, std::size(kCjkRegions)> families_;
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

using pdf::Laid;

class Renderer {
 public:
  Renderer(const ExportManuscript& manuscript, const FontSet& fonts,
           std::function<std::u16string(std::u16string_view)> filter, std::chrono::system_clock::time_point now)
      : manuscript_(manuscript),
        fonts_(fonts),
        filter_(std::move(filter)),
        now_(now),
        language_(cjkOfLanguage(manuscript.language)) {}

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
    context_ = newContext();
    titlePage();
    for (const std::vector<const ExportDocument*>& group : pageGroups()) {
      newPage();
      for (const ExportDocument* document : group) {
        for (const ExportBlock& block : document->blocks) flow(paragraphFor(block));
      }
    }
    cairo_show_page(cr_);
    g_object_unref(context_);
    if (rightToLeftContext_) g_object_unref(rightToLeftContext_);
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

  PangoContext* newContext() {
    PangoContext* context = pango_font_map_create_context(fonts_.map());
    cairo_font_options_t* options = cairo_font_options_create();
    // Outlines as designed, placed where the shaping puts them.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, false);
    pango_cairo_update_context(cr_, context);
    return context;
  }

  bool script() const { return manuscript_.isScript(); }
  double leftMargin() const { return script() ? kScriptLeftMargin : kMargin; }
  double contentWidth() const { return kPageWidth - leftMargin() - kMargin; }
  double baseLineSpacing() const { return script() ? 0 : 12; }

  std::string filtered(std::u16string_view text) const { return platform::toUtf8(filter_(text)); }

  Span span(std::u16string_view text, Font font = regular, double size = 12) { return {filtered(text), font, size}; }

  PangoFontDescription* description(Font font, double size, Cjk region) const {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, fonts_.families(region).c_str());
    pango_font_description_set_weight(description,
                                      font == bold || font == boldItalic ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description,
                                     font == italic || font == boldItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    return description;
  }

  // The paragraph shaped and broken into lines of the given width. Each
  // paragraph takes its direction from its first strong character, so
  // right-to-left text is set from the right, in its own order.
  std::unique_ptr<Laid> lay(const Paragraph& paragraph, double width) {
    std::string text;
    for (const Span& s : paragraph.spans) text += s.text;
    // The face for Chinese, Japanese and Korean text: by the manuscript's
    // language where it names one, else by the paragraph's own script.
    const Cjk region = language_.value_or(cjkOfScript(platform::toUtf16(text)).value_or(Cjk::simplifiedChinese));
    std::vector<std::size_t> spanEnds;
    for (std::size_t end = 0; const Span& s : paragraph.spans) spanEnds.push_back(end += s.text.size());
    return pdf::layLines(text, [&](const pdf::Stretch& stretch) {
      return shape(paragraph, std::string_view(text).substr(stretch.from, stretch.to - stretch.from), stretch, spanEnds,
                   region, width);
    });
  }

  // The layout of a stretch of a paragraph, its spans' faces cut to it.
  PangoLayout* shape(const Paragraph& paragraph, std::string_view text, const pdf::Stretch& stretch,
                     const std::vector<std::size_t>& spanEnds, Cjk region, double width) {
    const bool rightToLeft = stretch.direction == PANGO_DIRECTION_RTL;
    PangoLayout* layout = pango_layout_new(rightToLeft ? rightToLeftContext() : context_);
    if (stretch.direction) pango_layout_set_auto_dir(layout, false);
    const double firstSize = paragraph.spans.empty() ? 12 : paragraph.spans.front().size;
    const Font firstFont = paragraph.spans.empty() ? regular : paragraph.spans.front().font;
    PangoFontDescription* base = description(firstFont, firstSize, region);
    pango_layout_set_font_description(layout, base);
    pango_font_description_free(base);
    PangoAttrList* attributes = pango_attr_list_new();
    // The spans that end past the stretch's start, up to the first that
    // ends past its end.
    for (auto end = std::upper_bound(spanEnds.begin(), spanEnds.end(), stretch.from); end != spanEnds.end(); ++end) {
      const Span& s = paragraph.spans[static_cast<std::size_t>(end - spanEnds.begin())];
      const std::size_t start = *end - s.text.size();
      PangoFontDescription* own = description(s.font, s.size, region);
      PangoAttribute* attribute = pango_attr_font_desc_new(own);
      pango_font_description_free(own);
      attribute->start_index = static_cast<guint>(std::max(start, stretch.from) - stretch.from);
      attribute->end_index = static_cast<guint>(std::min(*end, stretch.to) - stretch.from);
      pango_attr_list_insert(attributes, attribute);
      if (*end >= stretch.to) break;
    }
    if (paragraph.underline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_width(layout, pango_units_from_double(std::max(1.0, width)));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    if (stretch.startsParagraph) pango_layout_set_indent(layout, pango_units_from_double(paragraph.firstLineIndent));
    // Pango mirrors a right-to-left paragraph's alignment only where it finds
    // the direction itself.
    const Align align = !rightToLeft || !stretch.direction ? paragraph.align
                        : paragraph.align == Align::left   ? Align::right
                        : paragraph.align == Align::right  ? Align::left
                                                           : Align::centre;
    pango_layout_set_alignment(layout, align == Align::centre  ? PANGO_ALIGN_CENTER
                                       : align == Align::right ? PANGO_ALIGN_RIGHT
                                                               : PANGO_ALIGN_LEFT);
    return layout;
  }

  // The context of text set from the right, made when a paragraph with a
  // long run needs it.
  PangoContext* rightToLeftContext() {
    if (!rightToLeftContext_) {
      rightToLeftContext_ = newContext();
      pango_context_set_base_dir(rightToLeftContext_, PANGO_DIRECTION_RTL);
    }
    return rightToLeftContext_;
  }

  // A script's lines keep the face's leading out of the pitch: what the
  // regular face's line is taller than 12 points comes off every line, so a
  // line of Courier takes 12 points and one in a taller fallback face keeps
  // its extra height.
  double scriptLeading() {
    if (!scriptLeading_) {
      const std::unique_ptr<Laid> laid = lay({{span(u"X")}}, contentWidth());
      scriptLeading_ = std::max(0.0, laid->lines().front().height - kScriptLinePitch);
    }
    return *scriptLeading_;
  }

  double pitch(const Laid::Line& line) {
    return script() ? std::max(kScriptLinePitch, line.height - scriptLeading()) : line.height;
  }

  // A line is drawn centred in its pitch.
  void drawLine(const Laid::Line& line, double x0, double top) {
    cairo_move_to(cr_, x0 + line.x, top + line.ascent - (line.height - pitch(line)) / 2);
    pango_cairo_show_layout_line(cr_, line.line);
  }

  // Lines are placed one below the other at their own pitches, the
  // paragraph's line spacing after each.
  double height(const Laid& laid, const Paragraph& paragraph) {
    double total = 0;
    for (const Laid::Line& line : laid.lines()) total += pitch(line) + paragraph.lineSpacing;
    return total;
  }

  void titlePage() {
    std::vector<Paragraph> top;
    if (!script()) top.push_back({{span(approximateWordCount(manuscript_))}, 0, 0, 0, 0, 0, 0, Align::right});
    std::vector<Paragraph> block{{{span(platform::toUpperCase(manuscript_.title), regular, script() ? 12 : 16)},
                                  baseLineSpacing(),
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  Align::centre}};
    if (const std::u16string* author = manuscript_.presentAuthor()) {
      block.push_back({{span(script() ? u"Written by" : u"by")}, baseLineSpacing(), 24, 0, 0, 0, 0, Align::centre});
      block.push_back({{span(*author)}, baseLineSpacing(), 12, 0, 0, 0, 0, Align::centre});
    }
    double fixed = 0;
    std::vector<std::unique_ptr<Laid>> topLines, blockLines;
    for (const Paragraph& p : top) {
      topLines.push_back(lay(p, contentWidth()));
      fixed += height(*topLines.back(), p);
    }
    for (const Paragraph& p : block) {
      blockLines.push_back(lay(p, contentWidth()));
      fixed += p.spaceBefore + height(*blockLines.back(), p);
    }
    const double free = std::max(0.0, kPageHeight - 2 * kMargin - fixed);
    double y = kMargin;
    auto draw = [&](const std::vector<Paragraph>& paragraphs, const std::vector<std::unique_ptr<Laid>>& laid) {
      for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        y += paragraphs[i].spaceBefore;
        for (const Laid::Line& l : laid[i]->lines()) {
          drawLine(l, leftMargin(), y);
          y += pitch(l) + paragraphs[i].lineSpacing;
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
    const std::unique_ptr<Laid> laid = lay(header, contentWidth());
    if (script()) y_ = kScriptHeaderTop;
    for (const Laid::Line& l : laid->lines()) {
      drawLine(l, leftMargin(), y_);
      y_ += pitch(l);
    }
    y_ = script() ? kMargin : y_ + kHeaderGap;
    pageTop_ = y_;
  }

  // A line goes onto the next page unless the whole of it, as tall as its
  // tallest face makes it, stands above the bottom margin; only a page's
  // first line may be taller than the page.
  void flow(const Paragraph& paragraph) {
    if (y_ > pageTop_) y_ += paragraph.spaceBefore;
    const double width = contentWidth() - paragraph.leftIndent - paragraph.rightIndent;
    const std::unique_ptr<Laid> laid = lay(paragraph, width);
    for (const Laid::Line& l : laid->lines()) {
      if (y_ + pitch(l) > kPageHeight - kMargin && y_ > pageTop_) newPage();
      drawLine(l, leftMargin() + paragraph.leftIndent, y_);
      y_ += pitch(l) + paragraph.lineSpacing;
    }
    y_ += paragraph.spaceAfter;
  }

  Paragraph paragraphFor(const ExportBlock& block) {
    if (const auto* p = std::get_if<ParagraphBlock>(&block)) {
      Paragraph out{{}, baseLineSpacing(), 0, 0, 0, 0, script() ? 0.0 : 36.0, Align::left};
      for (const ExportRun& run : normalizeRuns(p->runs))
        out.spans.push_back(span(run.text, fontFor(run.italic, run.bold)));
      return out;
    }
    if (const auto* h = std::get_if<HeadingBlock>(&block)) {
      // Each level below the first is set lighter, so that a heading under
      // a chapter's title never looks above it.
      const int level = writtenLevel(*h);
      const Font face = level <= 1 ? bold : level == 2 ? boldItalic : italic;
      return Paragraph{{span(h->text, face, level <= 1 ? 13 : 12)}, 0, 12, 6};
    }
    if (const auto* s = std::get_if<ScriptBlock>(&block)) return scriptElement(*s);
    return {{span(manuscript_.sceneSeparator)}, baseLineSpacing(), 6, 6, 0, 0, 0, Align::centre};
  }

  Paragraph scriptElement(const ScriptBlock& block) {
    using K = ScriptElementKind;
    const double spacing = baseLineSpacing();
    std::vector<Span> text;
    for (const ExportRun& run : displayScriptRuns(block)) {
      text.push_back(span(run.text, fontFor(run.italic, run.bold || block.kind == K::sceneHeading)));
    }
    switch (block.kind) {
      case K::sceneHeading: return {text, spacing, 24};
      case K::action:
      case K::shot: return {text, spacing, 12};
      case K::character: return {text, spacing, 12, 0, 158.4};
      case K::parenthetical: return {text, spacing, 0, 0, 115.2, 172.8};
      case K::dialogue: return {text, spacing, 0, 0, 72, 108};
      case K::transition: return {text, spacing, 12, 0, 0, 0, 0, Align::right};
      case K::actHeading: return {text, spacing, 24, 12, 0, 0, 0, Align::centre, true};
      case K::count: break;
    }
    return {text, spacing};
  }

  const ExportManuscript& manuscript_;
  const FontSet& fonts_;
  std::function<std::u16string(std::u16string_view)> filter_;
  std::chrono::system_clock::time_point now_;
  std::optional<Cjk> language_;
  std::string bytes_;
  cairo_t* cr_ = nullptr;
  PangoContext* context_ = nullptr;
  PangoContext* rightToLeftContext_ = nullptr;
  std::optional<double> scriptLeading_;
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
  const FontSet set(own ? *fonts : manuscript.isScript() ? standard.mono : standard.serif, manuscript.isScript());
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
