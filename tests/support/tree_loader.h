#pragma once

// The configuration file as a tree of the whole document read it, before the loader streamed
// it: the reference the streaming loader's results must match.

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "files/config_file.h"
#include "model/text_number.h"

namespace rvx51::test {

// What a load tells the person, written out once for the tests: they check the text the loader
// gives for a file, so a refusal reported as another (or as success) shows.
namespace said {
constexpr const char* kLoaded = "Configuration file successfully loaded";
constexpr const char* kCantLoadFile = "Can't load file";
constexpr const char* kNoArrays = "Can't find node 'Arrays' in file";
constexpr const char* kNoConfiguration = "Can't find node 'Configuration' in file";
constexpr const char* kConfigurationCount = "Incorrect number of elements in node 'Configuration'";
constexpr const char* kNoModifier = "Can't find node 'Modifier' in file";
constexpr const char* kModifierCount = "Incorrect number of elements in node 'Modifier'";
constexpr const char* kNoUsageID = "Can't find node 'UsageID' in file";
constexpr const char* kUsageIDCount = "Incorrect number of elements in node 'UsageID'";
constexpr const char* kSaved = "Configuration file saved";
constexpr const char* kCantSave = "Can't save file";
inline constexpr const char* kLoadTexts[] = {kLoaded,          kCantLoadFile,       kNoArrays,
                                             kNoConfiguration, kConfigurationCount, kNoModifier,
                                             kModifierCount,   kNoUsageID,          kUsageIDCount};
}  // namespace said

inline bool IsElementNamed(const wxXmlNode* node, const wxString& name) {
  return node != nullptr && node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

// The deepest element below node, node counting 1.
inline int ElementDepth(const wxXmlNode* node) {
  int deepest = 0;
  for (const wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
    if (child->GetType() == wxXML_ELEMENT_NODE) deepest = std::max(deepest, ElementDepth(child));
  }
  return deepest + 1;
}

// Good: the group held exactly N values; wrong: it did not; a value holding no byte refuses the file.
enum class GroupRead { Good, Miscounted, BadValue };

// A value element's byte: its text, when that is all it holds (no comment, CDATA, processing
// instruction or element beside it).
inline std::optional<Byte> ValueByte(const wxXmlNode& value) {
  for (const wxXmlNode* node = value.GetChildren(); node != nullptr; node = node->GetNext()) {
    if (node->GetType() != wxXML_TEXT_NODE) return std::nullopt;
  }
  return ElementByte(value.GetNodeContent().utf8_string());
}

template <std::size_t N>
GroupRead TreeGroup(const wxXmlNode& group, const char* prefix, std::array<Byte, N>& bytes) {
  std::size_t k = 0;
  for (const wxXmlNode* child = group.GetChildren(); child != nullptr; child = child->GetNext()) {
    if (!IsElementNamed(child, prefix + std::to_string(k))) continue;
    if (k == N) return GroupRead::Miscounted;
    const std::optional<Byte> byte = ValueByte(*child);
    if (!byte) return GroupRead::BadValue;
    bytes[k++] = *byte;
  }
  return k == N ? GroupRead::Good : GroupRead::Miscounted;
}

// Whether text refers to an entity other than the five XML predefines (&e;, not &amp; or &#32;).
// The tree never sees such a reference: it drops the ones in a value, which the loader refuses.
inline bool RefersToEntities(std::string_view text) {
  for (auto at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    const std::string_view rest = text.substr(at + 1);
    if (rest.starts_with('#')) continue;
    const auto end = rest.find(';');
    const std::string_view name = rest.substr(0, end);
    if (end == std::string_view::npos || name.empty()) continue;
    if (name != "amp" && name != "lt" && name != "gt" && name != "quot" && name != "apos") return true;
  }
  return false;
}

// Only for texts that passed the loader's checks before the parser (size, encoding), that do
// not refer to entities (see RefersToEntities), and small enough for the tree's recursion.
inline const char* TreeLoad(std::string_view text, ConfigImage& image, int maxNesting = kMaxNesting) {
  const wxLogNull quiet;
  wxMemoryInputStream in(text.data(), text.size());
  wxXmlDocument document;
  if (!document.Load(in, "UTF-8", 0)) return said::kCantLoadFile;
  const wxXmlNode* root = document.GetRoot();
  if (root == nullptr || ElementDepth(root) > maxNesting) return said::kCantLoadFile;
  if (!IsElementNamed(root, "Arrays")) return said::kNoArrays;
  ConfigImage scratch = image;
  const wxXmlNode* node = root->GetChildren();
  if (node == nullptr) return said::kLoaded;
  const auto status = [](GroupRead read, const char* miscounted) {
    return read == GroupRead::BadValue ? said::kCantLoadFile : miscounted;
  };
  if (!IsElementNamed(node, "Configuration")) return said::kNoConfiguration;
  const GroupRead c = TreeGroup(*node, "c", scratch.configuration);
  if (c != GroupRead::Good) return status(c, said::kConfigurationCount);
  node = node->GetNext();
  if (!IsElementNamed(node, "Modifier")) return said::kNoModifier;
  const GroupRead m = TreeGroup(*node, "m", scratch.modifier);
  if (m != GroupRead::Good) return status(m, said::kModifierCount);
  node = node->GetNext();
  if (!IsElementNamed(node, "UsageID")) return said::kNoUsageID;
  const GroupRead u = TreeGroup(*node, "u", scratch.usageId);
  if (u != GroupRead::Good) return status(u, said::kUsageIDCount);
  node = node->GetNext();
  if (node != nullptr) {
    return IsElementNamed(node, "Configuration") ? said::kConfigurationCount : said::kNoConfiguration;
  }
  image = scratch;
  return said::kLoaded;
}

}  // namespace rvx51::test
