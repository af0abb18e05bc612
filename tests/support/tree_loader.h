#pragma once

// The configuration file as a tree of the whole document read it, before the loader streamed
// it: the reference the streaming loader's results must match.

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <string>
#include <string_view>

#include "files/config_file.h"
#include "model/text_number.h"

namespace rvx51::test {

inline bool IsElementNamed(const wxXmlNode* node, const wxString& name) {
  return node != nullptr && node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

template <std::size_t N>
bool TreeGroup(const wxXmlNode& group, const char* prefix, std::array<Byte, N>& bytes) {
  std::size_t k = 0;
  for (const wxXmlNode* child = group.GetChildren(); child != nullptr; child = child->GetNext()) {
    if (!IsElementNamed(child, prefix + std::to_string(k))) continue;
    if (k == N) return false;
    bytes[k++] = LeadingNumberByte(child->GetNodeContent().utf8_string());
  }
  return k == N;
}

// Only for texts that passed the loader's checks before the parser (size, encoding, nesting).
inline LoadStatus TreeLoad(std::string_view text, ConfigImage& image) {
  const wxLogNull quiet;
  wxMemoryInputStream in(text.data(), text.size());
  wxXmlDocument document;
  if (!document.Load(in, "UTF-8", 0)) return LoadStatus::CantLoadFile;
  const wxXmlNode* root = document.GetRoot();
  if (!IsElementNamed(root, "Arrays")) return LoadStatus::NoArrays;
  ConfigImage scratch = image;
  const wxXmlNode* node = root->GetChildren();
  if (node == nullptr) return LoadStatus::Loaded;
  if (!IsElementNamed(node, "Configuration")) return LoadStatus::NoConfiguration;
  if (!TreeGroup(*node, "c", scratch.configuration)) return LoadStatus::ConfigurationCount;
  node = node->GetNext();
  if (!IsElementNamed(node, "Modifier")) return LoadStatus::NoModifier;
  if (!TreeGroup(*node, "m", scratch.modifier)) return LoadStatus::ModifierCount;
  node = node->GetNext();
  if (!IsElementNamed(node, "UsageID")) return LoadStatus::NoUsageID;
  if (!TreeGroup(*node, "u", scratch.usageId)) return LoadStatus::UsageIDCount;
  node = node->GetNext();
  if (node != nullptr) {
    return IsElementNamed(node, "Configuration") ? LoadStatus::ConfigurationCount : LoadStatus::NoConfiguration;
  }
  image = scratch;
  return LoadStatus::Loaded;
}

}  // namespace rvx51::test
