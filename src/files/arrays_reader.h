#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/config_file.h"
#include "model/named_inputs.h"

namespace rvx51 {

// What the reader found; each refusal has its own status text (see config_file.cpp).
enum class LoadStatus {
  Loaded,
  CantLoadFile,
  NoArrays,
  NoConfiguration,
  ConfigurationCount,
  NoModifier,
  ModifierCount,
  NoUsageID,
  UsageIDCount,
};

struct ArraysRead {
  LoadStatus status;
  bool heldGroups = false;                  // the root held the three groups (only with Loaded)
  std::string why = {};                     // with CantLoadFile: what is wrong with the document; with a group
                                            // missing: the node found in its place, when there was one
  bool heldNames = false;                   // Configuration held a name element taken (only with Loaded and heldGroups)
  NamedInputs names = {};                   // what its name elements name
  std::vector<std::string> nameNotes = {};  // each name changed or left out: "channel 3 A: name cut to 40 characters"
  std::optional<std::string> board = {};    // the board the file records (only with Loaded and heldGroups)
};

// Reads the document's root `Arrays` and its groups into image as they stream past the
// parser, with the outcome a tree of the whole document would give, in time linear in the
// text. image is written even when the outcome is not Loaded: pass a scratch copy.
ArraysRead ReadArraysDocument(std::string_view xml, ConfigImage& image, int maxNesting);

}  // namespace rvx51
