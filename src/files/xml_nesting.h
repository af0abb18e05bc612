#pragma once

#include <string_view>

namespace rvx51 {

// Whether the elements of an XML text nest no deeper than limit. wxXmlNode frees its
// children recursively, so a document nested a few hundred thousand deep (well within the
// size of a file we accept) overflows the stack whether or not it parses; this check runs
// before the parser. It never counts fewer levels than the parser would build: markup it
// cannot follow to its end (an unterminated comment, tag, literal) counts as too deep.
bool NestingWithin(std::string_view xml, int limit);

}  // namespace rvx51
