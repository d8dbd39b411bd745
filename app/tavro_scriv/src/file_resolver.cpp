/*
 * Turns a binder item's id into the package paths of its text, notes, synopsis, comments, media
 * and snapshots. The layout picks the scheme: a folder named by uuid for the data and mobile
 * layouts, or files sharing a numeric stem for docs. Built paths go through reference, which asks
 * the index for them; an attachment whose extension names no media is matched against the listed
 * files instead.
 */
#include "file_resolver.hpp"

#include "casing.hpp"

#include <array>

namespace tavro::scriv {

std::string lastPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

ScrivFileRef FileResolver::reference(const std::string& path) const {
  if (const auto stored = index_.resolve(path)) return ScrivFileRef{*stored, true};
  return ScrivFileRef{path, false};
}

std::optional<ScrivItemFiles> FileResolver::resolve(const ScrivItem& item) const {
  return layout_ == ScrivLayout::docs ? docsFiles(item) : dataFiles(item);
}

// A FileExtension other than rtf names the item's media file directly.
std::optional<ScrivFileRef> FileResolver::mediaByExtension(const ScrivItem& item, const std::string& stem) const {
  const std::string extension = item.fileExtension.value_or("");
  // An rtf extension means the item's own text file, so it does not count as media.
  if (extension.empty() || lowerCase(extension) == "rtf") return std::nullopt;
  return reference(stem + "." + extension);
}

std::optional<ScrivItemFiles> FileResolver::dataFiles(const ScrivItem& item) const {
  if (!item.uuid) return std::nullopt;
  std::string folder = std::string(layout_ == ScrivLayout::mobile ? "Mobile/Data/" : "Files/Data/") + *item.uuid;
  const std::vector<std::string> inside = index_.filesUnder(folder);
  // Takes the folder's spelling from the first listed file when a slash follows at the same
  // length, so paths built for missing files still carry the stored folder name.
  if (!inside.empty() && inside.front().size() > folder.size() && inside.front()[folder.size()] == '/') {
    folder = inside.front().substr(0, folder.size());
  }
  ScrivItemFiles files;
  files.folder = folder;
  files.content = reference(folder + "/content.rtf");
  files.notes = reference(folder + "/notes.rtf");
  files.synopsis = reference(folder + "/synopsis.txt");
  files.comments = reference(folder + "/content.comments");
  files.media = mediaByExtension(item, folder + "/content");
  if (!files.media && item.type.isAttachment()) {
    for (const std::string& path : inside) {
      const std::string name = lowerCase(lastPart(path));
      // Text, comments and styles share the stem and are passed over; the first other match wins.
      if (name.starts_with("content.") && name != "content.rtf" && name != "content.comments" &&
          name != "content.styles") {
        files.media = ScrivFileRef{path, true};
        break;
      }
    }
  }
  files.snapshots = index_.filesUnder("Snapshots/" + *item.uuid + ".snapshots");
  return files;
}

std::optional<ScrivItemFiles> FileResolver::docsFiles(const ScrivItem& item) const {
  if (!item.numericId) return std::nullopt;
  const std::string base = "Files/Docs/" + *item.numericId;
  ScrivItemFiles files;
  const ScrivFileRef plain = reference(base + ".rtf");
  const ScrivFileRef bundled = reference(base + ".rtfd/TXT.rtf");
  // The bundled text is used only when it exists and the plain one does not; with neither, the
  // missing plain path is given.
  files.content = plain.exists || !bundled.exists ? plain : bundled;
  files.notes = reference(base + "_notes.rtf");
  files.synopsis = reference(base + "_synopsis.txt");
  files.comments = reference(base + ".comments");
  files.media = mediaByExtension(item, base);
  if (!files.media && item.type.isAttachment()) {
    // The closing dot keeps item 1 from matching files of item 12. For base Files/Docs/12, the
    // path Files/Docs/12.pdf leaves the suffix ".pdf", while Files/Docs/12.rtfd/TXT.rtf leaves one
    // with a slash and is skipped.
    const std::string stem = lowerCase(base) + ".";
    for (const std::string& path : index_.filesStartingWith(stem)) {
      const std::string lowered = lowerCase(path);
      const std::string suffix = lowered.substr(stem.size() - 1);
      if (suffix.size() > 1 && suffix.find('/') == std::string::npos && suffix != ".rtf" && suffix != ".comments" &&
          suffix != ".links") {
        files.media = ScrivFileRef{path, true};
        break;
      }
    }
  }
  files.snapshots = index_.filesUnder("Snapshots/" + *item.numericId + ".snapshots");
  return files;
}

}  // namespace tavro::scriv
