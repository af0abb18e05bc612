/*
 * Runs a table of small documents through NestingWithin with a limit of two and compares each
 * answer with the one the row expects. The rows hide tags in comments, CDATA, quoted attributes
 * and document types, or break the markup off half way.
 */
#include "files/xml_nesting.h"

#include <gtest/gtest.h>

#include <string>

namespace rvx51 {
namespace {

struct Case {
  const char* what;
  std::string xml;
  // The answer expected for a limit of 2. An empty-element tag adds no level: inside <a><b>, <c/>
  // still fits, while <c></c> makes three.
  bool withinTwo;
};

// The guard must never count fewer levels than the parser builds: markup that hides or
// fakes tags must not let a deep document through.
TEST(XmlNesting, CountsTheLevelsTheParserBuilds) {
  // Unterminated markup expects false however shallow it is. A stray end tag must not earn credit:
  // counting </a> as -1 would let the three levels after it pass as two.
  const Case cases[] = {
      {"flat", "<a><b/><b>1</b></a>", true},
      {"two deep", "<a><b><c/></b></a>", true},
      {"three deep", "<a><b><c></c></b></a>", false},
      {"siblings do not add up", "<a><b></b><b></b><b></b></a>", true},
      {"empty elements with attributes", "<a><b x='1' y=\"/\"/><b/></a>", true},
      {"'>' inside an attribute", "<a x='>'><b y=\">\"><c/></b></a>", true},
      {"'/>' inside an attribute does not close", "<a x='/>'><b y=\"/>\"><c></c></b></a>", false},
      {"end tags in a comment do not close", "<a><!-- </a></a> --><b><c></c></b></a>", false},
      {"end tags in CDATA do not close", "<a><![CDATA[</a></a>]]><b><c></c></b></a>", false},
      {"end tags in a processing instruction do not close", "<a><?pi </a></a>?><b><c></c></b></a>", false},
      {"tags in a comment do not open", "<a><!-- <b><c><d> --></a>", true},
      {"a document type with an internal subset",
       "<!DOCTYPE a [<!ENTITY e \"<b><c><d>]>\"><!-- ' \" ]> --><?pi ]>?>]><a><b/></a>", true},
      {"a document type hiding no end tags", "<!DOCTYPE a [<!ENTITY e \"</a></a>\">]><a><b><c></c></b></a>", false},
      {"an end tag before any start tag", "</a><a><b><c></c></b></a>", false},
      {"an unterminated comment", "<a><!-- </a>", false},
      {"an unterminated attribute", "<a x='>", false},
      {"an unterminated tag", "<a", false},
      {"an unterminated document type", "<!DOCTYPE a [ <!ENTITY e '>' ", false},
      {"text and references only", "no markup &amp; at all", true},
  };
  // The row's name is printed on a mismatch, and the remaining rows still run.
  for (const auto& c : cases) EXPECT_EQ(NestingWithin(c.xml, 2), c.withinTwo) << c.what;
}

}  // namespace
}  // namespace rvx51
