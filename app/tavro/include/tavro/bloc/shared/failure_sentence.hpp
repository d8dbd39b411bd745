#pragma once

#include <cstdint>
#include <exception>
#include <string>

// What the author reads when something fails: what failed, in their words,
// and why, in plain terms ("Couldn't create “No Room”: the disk is full.").
// System texts, paths and the names of files being written never reach the
// author; they go to the log.
namespace tavro::bloc {

// Why the failure happened, as a clause without a full stop
// ("the disk is full").
std::string failureReason(std::exception_ptr failure);

// "Couldn't <action> “<title>”: <reason>." The failure's own text is logged.
std::string failureSentence(const std::string& action, const std::string& title, std::exception_ptr failure);

// A downloaded file of another size than the list it comes from gives:
// "The download ended early: <file> came to 331 MB, shorter than the 920 MB
// <source> gives. Try again." (or "came out wrong … longer than …").
std::string wrongSizeSentence(const std::string& file, std::int64_t got, std::int64_t expected,
                              const std::string& source);

}  // namespace tavro::bloc
