/*
 * Sorts a failure by rethrowing it and catching it by type, with the text of the message built in
 * the matching handler. The yes-or-no question is answered by running that same sorting, so the
 * two cannot disagree.
 */
#include "in_the_way.hpp"

#include "tavro/data/document_repository.hpp"

#include <tavro_format/errors.hpp>

#include <cerrno>
#include <system_error>

namespace tavro::data {

void rethrowNamingWhatIsInTheWay(const std::string& title, const std::string& path, std::exception_ptr failure) {
  const std::string named = "\u201C" + title + "\u201D (" + path + ")";
  try {
    // The pointer must hold an exception. A type that no handler below names passes through
    // unchanged.
    std::rethrow_exception(failure);
  } catch (const format::NotAFileException&) {
    throw DocumentInTheWay(named +
                           " is a pipe, a device or a socket rather than a file, so Tavro writes nothing "
                           "over it.");
  } catch (const format::SymbolicLinkException&) {
    throw DocumentInTheWay(named +
                           " runs through a symbolic link, and Tavro follows no link inside a project "
                           "folder, so it writes nothing there.");
  } catch (const std::system_error& error) {
    // Only a folder at the path is reworded; a full disk, say, goes on as the same exception.
    if (error.code() != std::errc::is_a_directory) throw;
    throw DocumentInTheWay(named + " is a folder rather than a file, so Tavro writes nothing over it.");
  }
}

bool standsInTheWay(std::exception_ptr failure) {
  try {
    rethrowNamingWhatIsInTheWay({}, {}, std::move(failure));
  } catch (const DocumentInTheWay&) {
    return true;
  } catch (...) {
  }
  return false;
}

}  // namespace tavro::data
