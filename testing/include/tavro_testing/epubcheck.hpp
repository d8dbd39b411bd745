#pragma once

// The command line that checks an EPUB file with epubcheck (append the
// file's path). One check runs a few seconds of Java: the quick compiler
// alone and one garbage-collector thread spend a third of the CPU time the
// default's optimising compiler threads would, and finish sooner.
namespace tavro::test_rules {

inline constexpr const char* kEpubcheckCommand =
    "java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -jar /usr/share/java/epubcheck.jar";

}  // namespace tavro::test_rules
