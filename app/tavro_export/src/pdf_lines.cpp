#include "pdf_lines.hpp"

#include "tavro_platform/text/long_runs.hpp"

namespace tavro::exporting::pdf {

namespace {

// The characters a stretch starts with: a few lines of Latin letters, so
// that a word running over many lines is shaped again for few of them.
constexpr std::size_t kFirstStretchCharacters = 256;

// The byte `count` characters on from `from` (valid UTF-8), or `end`.
std::size_t charactersOn(std::string_view text, std::size_t from, std::size_t end, std::size_t count) {
  std::size_t at = from;
  for (std::size_t n = 0; at < end && n < count; ++n) {
    ++at;
    while (at < end && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

// One of the paragraph's own paragraphs (the text between two hard line
// ends) a stretch at a time. Each stretch gives the lines Pango breaks it
// into but its last, whose end the stretch may have cut short, and the next
// stretch starts where that line did: the lines are those of the whole, the
// word breaks where a line may break and a word wider than a line between
// characters (never inside a character cluster), and each stretch, being a
// few lines long, is shaped again only for its own few lines.
void layInStretches(Laid& laid, std::string_view text, std::size_t from, std::size_t end, PangoDirection direction,
                    std::size_t& characters, const ShapeStretch& shape) {
  bool startsParagraph = true;
  while (true) {
    const std::size_t to = charactersOn(text, from, end, characters);
    PangoLayout* layout = shape({from, to, startsParagraph, direction});
    const int lines = pango_layout_get_line_count(layout);
    if (to == end) {
      laid.take(layout, lines);
      return;
    }
    if (lines < 2) {
      // One line holds the whole stretch: a longer one finds where it ends.
      g_object_unref(layout);
      characters *= 2;
      continue;
    }
    const std::size_t next =
        from + static_cast<std::size_t>(pango_layout_get_line_readonly(layout, lines - 1)->start_index);
    laid.take(layout, lines - 1);
    from = next;
    startsParagraph = false;
  }
}

}  // namespace

Laid::~Laid() {
  for (PangoLayout* layout : layouts_) g_object_unref(layout);
}

void Laid::take(PangoLayout* layout, int count) {
  layouts_.push_back(layout);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  for (int taken = 0; taken < count; ++taken) {
    PangoRectangle placed;
    PangoRectangle own;
    pango_layout_iter_get_line_extents(iter, nullptr, &placed);
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    pango_layout_line_get_extents(line, nullptr, &own);
    const double baseline = pango_layout_iter_get_baseline(iter);
    lines_.push_back({line, pango_units_to_double(placed.x - own.x), pango_units_to_double(baseline - placed.y),
                      pango_units_to_double(placed.height)});
    if (!pango_layout_iter_next_line(iter)) break;
  }
  pango_layout_iter_free(iter);
}

std::unique_ptr<Laid> layLines(std::string_view text, const ShapeStretch& shape) {
  auto laid = std::make_unique<Laid>();
  if (!platform::holdsRunTooLongToWrapAtWords(text)) {
    PangoLayout* layout = shape({0, text.size(), true, std::nullopt});
    laid->take(layout, pango_layout_get_line_count(layout));
    return laid;
  }
  // Each paragraph is set in the direction of its first strong character,
  // one without any in the direction of the one before, as Pango sets the
  // paragraphs of one layout.
  PangoDirection direction = PANGO_DIRECTION_LTR;
  std::size_t characters = kFirstStretchCharacters;
  for (std::size_t from = 0;;) {
    gint delimiter = 0;
    gint next = 0;
    pango_find_paragraph_boundary(text.data() + from, static_cast<gint>(text.size() - from), &delimiter, &next);
    // The layout finds a paragraph's direction with this, set aside for
    // callers since Pango finds it for them.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    const PangoDirection own = pango_find_base_dir(text.data() + from, delimiter);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (own != PANGO_DIRECTION_NEUTRAL) direction = own;
    layInStretches(*laid, text, from, from + static_cast<std::size_t>(delimiter), direction, characters, shape);
    // The text's end is no hard line end: past it there is no paragraph.
    if (next == delimiter) break;
    from += static_cast<std::size_t>(next);
  }
  return laid;
}

}  // namespace tavro::exporting::pdf
