#include "files/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/base64.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "files/arrays_reader.h"
#include "files/atomic_write.h"
#include "files/board_record.h"
#include "files/open_to_read.h"
#include "files/system_reason.h"
#include "files/utf8_path.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace {

// Reading stops one byte past the limit, whatever the file claims.
std::optional<std::string> ReadSmallFileAt(const std::string& path, std::string& why, bool& opened) {
  ReadOpen file = OpenToRead(path);
  opened = file.opened;
  if (file.fd < 0) {
    why = std::move(file.why);
    return std::nullopt;
  }
  const int fd = file.fd;
  std::optional<std::string> contents;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    why = SystemReason(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (st.st_size > kMaxConfigFileBytes) {
    why = "larger than 1 MiB";
  } else {
    // One byte past the size it claims shows a file that grew; it may grow to the limit only.
    std::string data(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t size = 0;
    for (;;) {
      const ssize_t n = ::read(fd, data.data() + size, data.size() - size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n < 0) why = SystemReason(errno);
        break;
      }
      size += static_cast<std::size_t>(n);
      if (size == data.size()) {
        if (size > static_cast<std::size_t>(kMaxConfigFileBytes)) {
          why = "larger than 1 MiB";
          break;
        }
        data.resize(static_cast<std::size_t>(kMaxConfigFileBytes) + 1);
      }
    }
    if (why.empty()) {
      data.resize(size);
      contents = std::move(data);
    }
  }
  ::close(fd);
  return contents;
}

// Names and numbers are ASCII; this skips the locale's conversion of a plain char string.
wxString Ascii(const std::string& text) { return wxString::FromAscii(text.data(), text.size()); }

// Name of value element k of a group: prefix and k in decimal.
wxString ValueName(const char* prefix, std::size_t k) {
  std::string name(prefix);
  name += std::to_string(k);
  return Ascii(name);
}

template <std::size_t N>
void AddGroup(wxXmlNode& root, const char* name, const char* prefix, const std::array<Byte, N>& bytes) {
  auto* group = new wxXmlNode(wxXML_ELEMENT_NODE, name);
  root.AddChild(group);
  for (std::size_t k = 0; k < N; ++k) {
    auto* value = new wxXmlNode(wxXML_ELEMENT_NODE, ValueName(prefix, k));
    value->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), Ascii(std::to_string(bytes[k]))));
    group->AddChild(value);
  }
}

void AddNames(wxXmlNode& configuration, const NamedInputs& names) {
  for (int index = 0; index < kBoardInputs; ++index) {
    const BoardInput input = InputAt(index);
    // Through the rule again, whoever made the names: what is written must read back.
    const std::string name = CleanInputName(names.Of(input));
    if (name.empty()) continue;
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, Ascii(NameElement(input)));
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), wxString::FromUTF8(name)));
    configuration.AddChild(element);
  }
}

void AddBoard(wxXmlNode& configuration, const std::optional<std::string>& board) {
  if (!board) return;
  auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, kBoardElement);
  element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), wxString::FromUTF8(*board)));
  configuration.AddChild(element);
}

std::optional<std::string> Serialise(const ConfigImage& image, const NamedInputs& names,
                                     const std::optional<std::string>& board, std::string_view unreadable) {
  auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "Arrays");
  AddGroup(*root, "Configuration", "c", image.configuration);
  AddNames(*root->GetChildren(), names);
  AddBoard(*root->GetChildren(), board);
  // In base64: the bytes may be anything, and a reader skips the element as a foreign one.
  if (!unreadable.empty()) {
    auto* kept = new wxXmlNode(wxXML_ELEMENT_NODE, kUnreadableNamesElement);
    kept->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), wxBase64Encode(unreadable.data(), unreadable.size())));
    root->GetChildren()->AddChild(kept);
  }
  AddGroup(*root, "Modifier", "m", image.modifier);
  AddGroup(*root, "UsageID", "u", image.usageId);
  wxXmlDocument document;
  document.SetRoot(root);
  wxMemoryOutputStream out;
  if (!document.Save(out, 2)) return std::nullopt;
  std::string text(out.GetLength(), '\0');
  out.CopyTo(text.data(), text.size());
  return text;
}

const char* LoadText(LoadStatus status) {
  switch (status) {
    case LoadStatus::Loaded: return status::kLoaded;
    case LoadStatus::CantLoadFile: return status::kCantLoadFile;
    case LoadStatus::NoArrays: return status::kNoArrays;
    case LoadStatus::NoConfiguration: return status::kNoConfiguration;
    case LoadStatus::ConfigurationCount: return status::kConfigurationCount;
    case LoadStatus::NoModifier: return status::kNoModifier;
    case LoadStatus::ModifierCount: return status::kModifierCount;
    case LoadStatus::NoUsageID: return status::kNoUsageID;
    case LoadStatus::UsageIDCount: return status::kUsageIDCount;
  }
  return status::kCantLoadFile;
}

}  // namespace

bool InUtf8(std::string_view text) {
  return text.find('\0') == std::string_view::npos && !text.starts_with("\xFE\xFF") && !text.starts_with("\xFF\xFE");
}

Result LoadConfigFile(const std::filesystem::path& path, ConfigImage& image, LoadDetails* details) {
  LoadDetails scratchDetails;
  LoadDetails& out = details != nullptr ? *details : scratchDetails;
  out = {};
  std::string why;
  const auto text = ReadSmallFile(path, why, out.read);
  if (!text) return {false, status::kCantLoadFile, why};
  if (!InUtf8(*text))
    return {false, status::kCantLoadFile, "not UTF-8 (a NUL byte or a UTF-16 or UTF-32 byte-order mark)"};
  ConfigImage scratch = image;
  const ArraysRead read = ReadArraysDocument(*text, scratch, kMaxNesting);
  const bool loaded = read.status == LoadStatus::Loaded;
  if (loaded) image = scratch;
  out.heldGroups = read.heldGroups;
  if (loaded && read.heldNames) out.names = read.names;
  if (loaded) out.nameNotes = read.nameNotes;
  if (loaded) out.board = read.board;
  return {loaded, LoadText(read.status), read.why};
}

std::string NameNotesText(const LoadDetails& details) {
  std::string text;
  for (const std::string& note : details.nameNotes) text += "; " + note;
  return text;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::string& why, bool& opened) {
  return ReadSmallFileAt(Utf8OfPath(path), why, opened);
}

std::optional<std::string> ConfigFileText(const ConfigImage& image, const NamedInputs& names,
                                          const std::optional<std::string>& board, std::string_view unreadableNames) {
  return Serialise(image, names, board, unreadableNames);
}

Result SaveConfigFile(const std::filesystem::path& path, const ConfigImage& image, const NamedInputs& names,
                      const std::optional<std::string>& board, AtLink atLink) {
  const auto text = Serialise(image, names, board, {});
  if (text && WriteFileAtomically(path, *text, atLink)) return {true, status::kSaved};
  return {false, status::kCantSave, text ? SystemReason(errno) : "cannot make the document"};
}

}  // namespace rvx51
