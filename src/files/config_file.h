#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/atomic_write.h"
#include "model/config_image.h"
#include "model/named_inputs.h"
#include "model/result.h"

namespace rvx51 {

// Files larger than this are not configuration files (a full one is about 10 KB).
constexpr long long kMaxConfigFileBytes = 1024LL * 1024;

// A configuration file nests three deep; this leaves room for foreign elements. The reader
// stops at the first element deeper than this.
constexpr int kMaxNesting = 64;

// The file format is UTF-8: a text holding a NUL byte or starting with a UTF-16 or UTF-32
// byte-order mark is another form and is refused before it is parsed.
bool InUtf8(std::string_view text);

// The three groups of a file, in the order they must come.
inline constexpr const char* kGroupNames[] = {"Configuration", "Modifier", "UsageID"};

// What a load found besides its result.
struct LoadDetails {
  bool read = false;        // the file could be opened: a refusal is about what it is or holds
  bool heldGroups = false;  // the root held the groups; a root without them loads and changes nothing
  // The file named the inputs: it held a name element (<n3A>HDG knob</n3A>), and these are its
  // names, all 64. Without one, the names of whatever the file is loaded into stay as they are.
  std::optional<NamedInputs> names;
  // Each name of the file taken otherwise than written, or not at all, and why ("channel 3 A:
  // name cut to 40 characters", "switch 5: name element holds no plain text: ignored").
  std::vector<std::string> nameNotes;
  // The board the file records (see board_record.h); none for a file written before boards were
  // recorded, from a board without a serial, or from pages that came from no board.
  std::optional<std::string> board;
};

// The notes of a load as one text after its status: "; channel 3 A: name cut to 40
// characters; ..."; empty when there are none.
std::string NameNotesText(const LoadDetails& details);

// Reads a configuration file. The image is replaced only when the whole file is good; on any
// error it is left exactly as it was. On a refusal the detail is the system's error, or what
// was found wrong in the file, when there is more to say than the text.
Result LoadConfigFile(const std::filesystem::path& path, ConfigImage& image, LoadDetails* details = nullptr);
// A path given as text is UTF-8 on every system.
inline Result LoadConfigFile(const std::string& path, ConfigImage& image, LoadDetails* details = nullptr) {
  return LoadConfigFile(PathFromUtf8(path), image, details);
}
inline Result LoadConfigFile(const char* path, ConfigImage& image, LoadDetails* details = nullptr) {
  return LoadConfigFile(PathFromUtf8(path), image, details);
}

// Writes the image, the inputs' names and the record of the board they came from (none: no
// record) to a file so that the file either holds the whole new document or is left as it was;
// a symbolic link at path is written through, or refused (see AtLink). On failure the detail is
// the system's reason.
Result SaveConfigFile(const std::filesystem::path& path, const ConfigImage& image, const NamedInputs& names,
                      const std::optional<std::string>& board, AtLink atLink = AtLink::WriteThrough);
inline Result SaveConfigFile(const std::filesystem::path& path, const ConfigImage& image, const NamedInputs& names,
                             AtLink atLink = AtLink::WriteThrough) {
  return SaveConfigFile(path, image, names, std::nullopt, atLink);
}
inline Result SaveConfigFile(const std::filesystem::path& path, const ConfigImage& image,
                             AtLink atLink = AtLink::WriteThrough) {
  return SaveConfigFile(path, image, NamedInputs{}, atLink);
}
// A path given as text is UTF-8 on every system.
inline Result SaveConfigFile(const std::string& path, const ConfigImage& image, AtLink atLink = AtLink::WriteThrough) {
  return SaveConfigFile(PathFromUtf8(path), image, atLink);
}
inline Result SaveConfigFile(const char* path, const ConfigImage& image, AtLink atLink = AtLink::WriteThrough) {
  return SaveConfigFile(PathFromUtf8(path), image, atLink);
}
inline Result SaveConfigFile(const std::string& path, const ConfigImage& image, const NamedInputs& names,
                             AtLink atLink = AtLink::WriteThrough) {
  return SaveConfigFile(PathFromUtf8(path), image, names, atLink);
}
inline Result SaveConfigFile(const char* path, const ConfigImage& image, const NamedInputs& names,
                             AtLink atLink = AtLink::WriteThrough) {
  return SaveConfigFile(PathFromUtf8(path), image, names, atLink);
}

// The document a save writes for image and names: an input with a name gets its element
// (NameElement) in Configuration after c79, in the order of the inputs, then the board's
// record; without names and record the document is the three groups alone, as it always was.
// unreadableNames, when not empty, are the bytes of a file of kept names that could not be read,
// kept in base64 in an element kUnreadableNamesElement after the names, which readers skip.
std::optional<std::string> ConfigFileText(const ConfigImage& image, const NamedInputs& names = {},
                                          const std::optional<std::string>& board = std::nullopt,
                                          std::string_view unreadableNames = {});
inline constexpr const char* kUnreadableNamesElement = "UnreadableNames";

// The bytes of a file of at most kMaxConfigFileBytes, or nothing and why (the system's reason,
// "not a regular file", "larger than 1 MiB"); `opened` says whether it could be opened.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::string& why, bool& opened);

}  // namespace rvx51
