/*
 * Turns a caught exception into one plain sentence for the user. failureSentence logs the
 * technical text, then builds the sentence around failureReason, which rethrows the exception and
 * picks a clause by its type; system errors and format errors are worded by helpers of their own.
 * The clause follows a colon, and failureSentence adds the full stop. wrongSizeSentence stands
 * apart and words a download whose byte count is off.
 */
#include "tavro/bloc/shared/failure_sentence.hpp"

#include <tavro/data/read_only_backend.hpp>
#include <tavro_format/errors.hpp>
#include <tavro_platform/sql/sql_database.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

#include <glib.h>

#include <cerrno>
#include <string_view>
#include <system_error>

namespace tavro::bloc {

namespace {

std::string reasonOfSystemError(const std::error_code& code) {
  // The errno names below mean something only in these two categories. Another category may use
  // the same number for something else, so it gets a general answer.
  if (code.category() != std::generic_category() && code.category() != std::system_category()) {
    return "the system reported an error";
  }
  switch (code.value()) {
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the disk can only be read, not written";
    case EACCES:
    case EPERM: return "Tavro isn't allowed to write to its folder";
    case ENOENT:
    case ENOTDIR: return "a folder it needs is missing";
    case ENAMETOOLONG: return "the name is too long for the disk";
    // A rename over a folder made at the file's name while it was written.
    case EISDIR: return "a folder is in the way, where its file must go";
    default: return "the disk reported an error";
  }
}

// A damaged project's message names what is wrong in its last clause
// ("its folder is missing", "project.json is not valid JSON"); what comes
// before it names the folder, and a parser's own detail may follow.
std::string reasonOfFormatError(std::string message) {
  constexpr std::string_view lead = "cannot be opened: ";
  // The last lead counts, so a message that nests one inside another keeps the innermost reason.
  // "X cannot be opened: its folder is missing." ends up as "its folder is missing".
  const auto at = message.rfind(lead);
  if (at == std::string::npos) return "one of its files can't be read";
  message.erase(0, at + lead.size());
  if (const auto detail = message.find(": [json."); detail != std::string::npos) message.erase(detail);
  while (!message.empty() && (message.back() == '.' || message.back() == ' ')) message.pop_back();
  // A slash suggests a path, and 120 bytes or more is too long for a clause. Either one, or
  // nothing left after the trimming, falls back to the general wording.
  const bool plain = !message.empty() && message.find('/') == std::string::npos && message.size() < 120;
  return plain ? message : "one of its files can't be read";
}

}  // namespace

// Needs a non-null pointer, because rethrow_exception requires a real exception.
std::string failureReason(std::exception_ptr failure) {
  try {
    // Rethrowing recovers the type behind the pointer. Handlers are tried from the top, so a
    // specific type must stay above any base it derives from, or its own wording would not be
    // reached.
    std::rethrow_exception(failure);
  } catch (const format::NodeTextTooLongException& error) {
    return error.reason();
  } catch (const format::WriteVerificationException&) {
    return "what was written could not be read back the same";
  } catch (const format::SymbolicLinkException&) {
    return "a path in it runs through a symbolic link, and Tavro never follows links inside a project folder";
  } catch (const format::NotAFileException&) {
    return "one of its files is a pipe, a device or a socket rather than an ordinary file";
  } catch (const format::FileTooLargeException&) {
    return "one of its files is larger than any project file can be";
  } catch (const data::ProjectReadOnly&) {
    return "the project is read-only here";
  } catch (const format::FormatException& error) {
    return reasonOfFormatError(error.what());
  } catch (const std::system_error& error) {
    return reasonOfSystemError(error.code());
  } catch (const platform::SqlError& error) {
    // SQLite's own word for a disk with no room for its journal or pages.
    if (error.code() == 13 /* SQLITE_FULL */) return "the disk is full";
    return "something unexpected went wrong";
  } catch (...) {
    return "something unexpected went wrong";
  }
}

std::string failureSentence(const std::string& action, const std::string& title, std::exception_ptr failure) {
  std::string details;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    details = error.what();
  } catch (...) {
    details = "an unknown failure";
  }
  // The log gets the raw title and the exception's own text; the sentence gets the title as
  // shownInSentence gives it and the plain reason.
  g_warning("Couldn't %s \"%s\": %s", action.c_str(), title.c_str(), details.c_str());
  return "Couldn't " + action + " “" + platform::shownInSentence(title) + "”: " + failureReason(failure) + ".";
}

namespace {
// "5 bytes" below a megabyte, else whole megabytes: "920 MB".
std::string fileSizeText(std::int64_t bytes) {
  if (bytes < 1'000'000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  // Adding half a megabyte before the division rounds to the nearest: 1,499,999 bytes give "1 MB"
  // and 1,500,000 give "2 MB".
  return std::to_string((bytes + 500'000) / 1'000'000) + " MB";
}
}  // namespace

// Expects two different sizes, since whatever is not shorter is worded as longer.
std::string wrongSizeSentence(const std::string& file, std::int64_t got, std::int64_t expected,
                              const std::string& source) {
  if (got < expected) {
    return "The download ended early: " + file + " came to " + fileSizeText(got) + ", shorter than the " +
           fileSizeText(expected) + " " + source + " gives. Try again.";
  }
  return "The download came out wrong: " + file + " came to " + fileSizeText(got) + ", longer than the " +
         fileSizeText(expected) + " " + source + " gives. Try again.";
}

}  // namespace tavro::bloc
