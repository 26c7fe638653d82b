#pragma once
// The packtool command line: builds a pack archive from folders, or lists
// one.
//
//   packtool build <archive> <header text> <source>...
//       each source is FOLDER=ARCHIVE_FOLDER[:FLAGS[:PATTERN]]; ARCHIVE_FOLDER
//       may be empty (the root). FLAGS letters: p packs the members, s packs
//       and scrambles them, n scans no sub-folders, ! leaves out names that
//       begin with "!". No source at all builds an empty archive. Links
//       in a source folder are not followed: a symbolic link, a FIFO or
//       another special file there fails the build, named.
//   packtool list <archive>
//       one line per member: size and path.
//   packtool --help
//
// The archive is written beside its place and put there only when the
// build succeeded, so a failure leaves the previous archive as it was.
// Returns the exit code: 0 done (or help), 1 the build or the listing
// failed (the reason on err), 2 a usage error (the usage on err).

#include <iosfwd>

int RunPackTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
