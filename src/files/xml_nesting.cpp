#include "files/xml_nesting.h"

namespace rvx51 {

namespace {

constexpr std::string_view::size_type npos = std::string_view::npos;

// Position just past the first occurrence of terminator at or after from, npos if none.
std::string_view::size_type After(std::string_view xml, std::string_view::size_type from, std::string_view terminator) {
  const auto at = xml.find(terminator, from);
  return at == npos ? npos : at + terminator.size();
}

// Position just past the '>' that closes a tag starting at from, skipping quoted attribute values.
std::string_view::size_type AfterTag(std::string_view xml, std::string_view::size_type from) {
  for (auto i = from; i < xml.size(); ++i) {
    const char c = xml[i];
    if (c == '"' || c == '\'') {
      i = xml.find(c, i + 1);
      if (i == npos) return npos;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return npos;
}

// Position just past a document type declaration starting at from, with its internal subset:
// literals, comments and processing instructions inside it may hold any of '<', '>', '[', ']'.
std::string_view::size_type AfterDeclaration(std::string_view xml, std::string_view::size_type from) {
  int brackets = 0;
  for (auto i = from; i < xml.size(); ++i) {
    const std::string_view rest = xml.substr(i);
    if (rest[0] == '"' || rest[0] == '\'') {
      i = xml.find(rest[0], i + 1);
    } else if (rest.starts_with("<!--")) {
      i = xml.find("-->", i + 4);
      if (i != npos) i += 2;
    } else if (rest.starts_with("<?")) {
      i = xml.find("?>", i + 2);
      if (i != npos) i += 1;
    } else if (rest[0] == '[') {
      ++brackets;
    } else if (rest[0] == ']') {
      --brackets;
    } else if (rest[0] == '>' && brackets <= 0) {
      return i + 1;
    }
    if (i == npos) return npos;
  }
  return npos;
}

}  // namespace

bool NestingWithin(std::string_view xml, int limit) {
  int depth = 0;
  for (auto i = xml.find('<'); i != npos; i = xml.find('<', i)) {
    const std::string_view rest = xml.substr(i);
    if (rest.starts_with("<!--")) {
      i = After(xml, i + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      i = After(xml, i + 9, "]]>");
    } else if (rest.starts_with("<?")) {
      i = After(xml, i + 2, "?>");
    } else if (rest.starts_with("<!")) {
      i = AfterDeclaration(xml, i + 2);
    } else if (rest.starts_with("</")) {
      i = After(xml, i + 2, ">");
      // An end tag without a start tag: the parser stops here, but we no longer know where we are.
      if (--depth < 0) return false;
    } else {
      i = AfterTag(xml, i + 1);
      if (i != npos && xml[i - 2] != '/' && ++depth > limit) return false;
    }
    if (i == npos) return false;
  }
  return true;
}

}  // namespace rvx51
