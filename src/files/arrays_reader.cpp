#include "files/arrays_reader.h"

#include <expat.h>
#include <wx/strconv.h>
#include <wx/string.h>

#include <array>
#include <climits>
#include <cstring>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "files/board_record.h"
#include "model/named_inputs.h"
#include "model/text_number.h"

namespace rvx51 {

namespace {

constexpr int kGroups = 3;
constexpr std::array<const char*, kGroups> kPrefixes{"c", "m", "u"};
constexpr std::array<LoadStatus, kGroups> kMissing{LoadStatus::NoConfiguration, LoadStatus::NoModifier,
                                                   LoadStatus::NoUsageID};
constexpr std::array<LoadStatus, kGroups> kMiscounted{LoadStatus::ConfigurationCount, LoadStatus::ModifierCount,
                                                      LoadStatus::UsageIDCount};

// The parse follows the node list a wxXmlDocument would build (text runs after white space,
// CDATA sections, comments and processing instructions are nodes; white space that opens a
// run is dropped) without building it: wxXmlDocument joins the pieces of a text run by copying
// all of it for every piece, which takes minutes for a file of a megabyte.
//
// Where the reader stands is the open element's depth (0 outside the root, 1 in the root, 2 in
// a group, 3 in a value) and the fields below; each parser event moves it so:
//
//   where                 event                            then
//   outside the root      element starts                   rootIsArrays says whether it is Arrays
//   in the root           its k-th node (element, text     k < 3 and the element is group k: reading
//                         run, CDATA, comment, PI)         group k (group = k, values = 0); else the
//                                                          verdict: a group missing or one too many
//   reading group g       the element next in order        in a value (inValue, content emptied), or
//                         (c0, c1, ... for Configuration)  the verdict "miscounted" when g is full
//                         any other element                nothing, nor inside it
//                         the group ends                   the verdict "miscounted" unless g is full;
//                                                          group = -1
//   in a value            its text                         taking content (contentSeen, contentOpen)
//                         more pieces of that text         appended to content
//                         an element, CDATA, comment, PI   intruder names the first: a value holds
//                         or entity reference              one text node or none
//                         the value ends                   with no verdict, TakeValue: the byte, or
//                                                          badValue (the first only)
//   reading Configuration a name element (n3A ... n16S)     in a name (nameOf): its text pieces are
//                                                          kept in nameText; any other node inside
//                                                          makes it no name (nameSpoilt)
//   reading Configuration the first board element           in the board's record (inBoard): kept as
//                                                          names are, in boardText (boardSpoilt)
//   deeper than the limit element starts                   tooDeep, and the parser stops
//
// textOpen says a text or CDATA node is still taking pieces (the parser hands one run over in
// several); every markup event closes it and contentOpen with it. A piece of white space only,
// while no text node is open, is dropped. The first verdict stays, with what the node that
// gave it is (misplaced): later nodes are only counted (rootNodes). ReadArraysDocument turns
// what is left into the outcome.
struct Reader {
  Reader(ConfigImage& into, int limit) : image(into), maxNesting(limit) {}

  ConfigImage& image;
  int maxNesting;

  XML_Parser parser = nullptr;
  int depth = 0;  // of the element being read; the root is 1
  bool tooDeep = false;
  std::string badValue;  // why the first value that holds no byte is refused
  bool rootIsArrays = false;
  std::optional<LoadStatus> verdict;  // the first thing wrong with the groups
  int rootNodes = 0;                  // nodes seen directly inside the root
  int group = -1;                     // the group being read, at depth 2
  std::size_t values = 0;             // values of that group read so far
  std::string misplaced;              // the root's node that gave the verdict, when there was one
  bool inValue = false;               // inside the value element being read, at depth 3
  bool contentSeen = false;           // its text has begun
  bool contentOpen = false;           // ... and is still taking text
  std::string content;
  std::string intruder;                         // the first node in the value other than its text
  bool textOpen = false;                        // a text or CDATA node is taking further pieces of text
  std::set<std::string, std::less<>> entities;  // the general entities the document declares
  std::optional<BoardInput> nameOf;             // the input whose name element is open, at depth 3
  std::string nameText;
  bool nameSpoilt = false;  // the name element holds more than text
  bool namePlain = false;   // ... and plain text among it
  bool inCdata = false;
  bool heldNames = false;                  // Configuration held a name element that was taken
  std::array<bool, kBoardInputs> named{};  // the first name element of an input counts
  NamedInputs names;
  std::vector<std::string> nameNotes;
  bool inBoard = false;  // the board element is open, at depth 3
  std::string boardText;
  bool boardSpoilt = false;
  std::optional<std::string> board;  // what the first board element records
  bool boardSeen = false;

  std::span<Byte> Bytes(int g) {
    switch (g) {
      case 0: return image.configuration;
      case 1: return image.modifier;
      default: return image.usageId;
    }
  }

  // A node directly inside the root: the groups must come first, in order, and be all.
  // `node` says what it is, for the person: "an element x", "a comment".
  void RootNode(const char* element, const std::string& node) {
    const int k = rootNodes++;
    if (verdict) return;
    if (k >= kGroups) {
      const bool again = element != nullptr && std::strcmp(element, "Configuration") == 0;
      verdict = again ? LoadStatus::ConfigurationCount : LoadStatus::NoConfiguration;
      misplaced = (again ? std::string("a second Configuration") : node) + " after UsageID, where the file must end";
    } else if (element == nullptr || std::strcmp(element, kGroupNames[k]) != 0) {
      verdict = kMissing[static_cast<std::size_t>(k)];
      misplaced = node + " where " + kGroupNames[k] + " must come";
    } else {
      group = k;
      values = 0;
    }
  }

  bool InValue() const { return depth == 3 && inValue; }

  // Any node other than an element or text, at the depth now open.
  void OtherNode(const char* node) {
    if (depth == 1) RootNode(nullptr, node);
    if (depth == 3 && nameOf) nameSpoilt = true;
    if (depth == 3 && inBoard) boardSpoilt = true;
    if (InValue() && intruder.empty()) intruder = node;
  }

  void StartElement(const char* name) {
    textOpen = false;
    contentOpen = false;
    const std::string node = std::string("an element ") + name;
    if (depth == 1) RootNode(name, node);
    if (InValue() && intruder.empty()) intruder = node;
    if (depth == 3 && nameOf) nameSpoilt = true;
    if (depth == 3 && inBoard) boardSpoilt = true;
    if (depth == 2 && group == 0) StartName(name);
    if (depth == 2 && group == 0 && !boardSeen && std::strcmp(name, kBoardElement) == 0) {
      boardSeen = inBoard = true;
      boardText.clear();
    }
    if (depth == 2 && group >= 0 && !verdict) {
      const std::string expected = kPrefixes[static_cast<std::size_t>(group)] + std::to_string(values);
      if (expected == name) {
        if (values == Bytes(group).size()) {
          verdict = kMiscounted[static_cast<std::size_t>(group)];
        } else {
          inValue = true;
          contentSeen = false;
          content.clear();
          intruder.clear();
        }
      }
    }
    if (depth == 0) rootIsArrays = std::strcmp(name, "Arrays") == 0;
    // Deeper than any configuration file: nothing more needs reading, and stopping here keeps
    // a document nested hundreds of thousands deep from costing the parser's memory.
    if (++depth > maxNesting && !tooDeep) {
      tooDeep = true;
      XML_StopParser(parser, XML_FALSE);
    }
  }

  // The names of the inputs ride in Configuration, where a reader that knows only the values
  // skips them as foreign elements.
  void StartName(const char* name) {
    nameOf = InputOfNameElement(name);
    nameText.clear();
    nameSpoilt = false;
    namePlain = false;
  }

  // A name the file holds is taken as CleanInputName has it, and what that changes or leaves
  // out is said: the person's file is not what they will see.
  void EndName() {
    const BoardInput input = *nameOf;
    nameOf.reset();
    const auto index = static_cast<std::size_t>(InputIndex(input));
    const std::string words = InputWords(input) + ": ";
    if (named[index]) {
      nameNotes.push_back(words + "a second name element: ignored");
      return;
    }
    named[index] = true;
    if (nameSpoilt) {
      nameNotes.push_back(words + "name element holds " + (namePlain ? "more than" : "no") + " plain text: ignored");
      return;
    }
    // An element with no name in it names the input as having none.
    const CleanedName cleaned = CleanInputNameSaying(nameText);
    heldNames = true;
    names.names[index] = cleaned.name;
    if (cleaned.dropped) nameNotes.push_back(words + "characters a name cannot hold dropped");
    if (cleaned.cut) nameNotes.push_back(words + "name cut to " + std::to_string(kMaxInputNameChars) + " characters");
  }

  void EndElement() {
    --depth;
    textOpen = false;
    contentOpen = false;
    if (depth == 2 && nameOf) {
      EndName();
    } else if (depth == 2 && inBoard) {
      inBoard = false;
      // A record spoilt by markup records no board: the file stores as one without a record.
      if (!boardSpoilt) board = boardText;
    } else if (depth == 2 && inValue) {
      inValue = false;
      if (!verdict) TakeValue();
    } else if (depth == 1 && group >= 0) {
      if (!verdict && values != Bytes(group).size()) verdict = kMiscounted[static_cast<std::size_t>(group)];
      group = -1;
    }
  }

  // The value just read, or the file is not a configuration file. A value with anything but
  // its text is refused whatever its text: the text alone is not what the file says.
  void TakeValue() {
    const std::size_t k = values++;
    const std::optional<Byte> byte = intruder.empty() ? ElementByte(content) : std::nullopt;
    if (byte) {
      Bytes(group)[k] = *byte;
      return;
    }
    if (!badValue.empty()) return;
    const std::string element =
        "element " + std::string(kPrefixes[static_cast<std::size_t>(group)]) + std::to_string(k);
    if (!intruder.empty()) {
      badValue = element + " holds " + intruder + ", not only a number from 0 to 255";
      return;
    }
    constexpr std::size_t kShown = 20;
    const std::string shown = content.size() > kShown ? content.substr(0, kShown) + "..." : content;
    badValue = element + " holds \"" + shown + "\", not a number from 0 to 255";
  }

  void Text(std::string_view text) {
    if (depth == 0) return;
    if (depth == 3 && nameOf) {
      nameText.append(text);
      namePlain = namePlain || !inCdata;
    }
    if (depth == 3 && inBoard) boardText.append(text);
    if (!textOpen) {
      if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
      textOpen = true;
      if (depth == 1) RootNode(nullptr, "text");
      if (InValue() && !contentSeen) contentSeen = contentOpen = true;
    }
    if (contentOpen) content.append(text);
  }

  void StartCdata() {
    EndMarkup();
    OtherNode("a CDATA section");
    textOpen = true;
    inCdata = true;
  }

  void EndCdata() {
    EndMarkup();
    inCdata = false;
  }

  void EndMarkup() {
    textOpen = false;
    contentOpen = false;
  }

  void Markup(const char* node) {
    if (depth == 0) return;
    EndMarkup();
    OtherNode(node);
  }

  // The parser expands no entity of the document's own (see OnOther): a reference to one in a
  // value would leave a gap in its text unseen.
  void EntityReference(const char* name) {
    if (depth == 3 && nameOf) nameSpoilt = true;
    if (depth == 3 && inBoard) boardSpoilt = true;
    if (!InValue() || !intruder.empty()) return;
    intruder =
        std::string(entities.contains(name) ? "a reference to the entity &" : "the undefined entity &") + name + ";";
  }
};

Reader& Of(void* data) { return *static_cast<Reader*>(data); }

extern "C" {
void OnStart(void* data, const XML_Char* name, const XML_Char**) { Of(data).StartElement(name); }
void OnEnd(void* data, const XML_Char*) { Of(data).EndElement(); }
void OnText(void* data, const XML_Char* text, int length) {
  Of(data).Text(std::string_view(text, static_cast<std::size_t>(length)));
}
void OnCdataStart(void* data) {
  if (Of(data).depth > 0) Of(data).StartCdata();
}
void OnCdataEnd(void* data) { Of(data).EndCdata(); }
void OnComment(void* data, const XML_Char*) { Of(data).Markup("a comment"); }
void OnInstruction(void* data, const XML_Char*, const XML_Char*) { Of(data).Markup("a processing instruction"); }
void OnSkippedEntity(void* data, const XML_Char* name, int parameterEntity) {
  if (parameterEntity == 0) Of(data).EntityReference(name);
}
void OnEntityDeclaration(void* data, const XML_Char* name, int parameterEntity, const XML_Char*, int, const XML_Char*,
                         const XML_Char*, const XML_Char*, const XML_Char*) {
  if (parameterEntity == 0) Of(data).entities.insert(name);
}
// Having a default handler keeps references to entities of the document's own DTD unexpanded,
// as the window's XML library has always read them.
void OnOther(void*, const XML_Char*, int) {}

// Single-byte encodings the parser does not know itself, through wxWidgets' conversions. An
// encoding whose NUL is wider than a byte ("UTF16", "UCS-4") is none of them: the parser then
// says the encoding is unknown. Each byte is converted by its length, never read up to a NUL.
int OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
  wxCSConv conv(wxString::FromUTF8(name));
  if (conv.IsOk() && conv.GetMBNulLen() != 1) return XML_STATUS_ERROR;
  info->map[0] = 0;
  for (int byte = 1; byte < 256; ++byte) {
    const char in[1] = {static_cast<char>(byte)};
    wchar_t out[4] = {};
    info->map[byte] = conv.ToWChar(out, 4, in, 1) == wxCONV_FAILED ? -1 : static_cast<int>(out[0]);
  }
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return 1;
}
}

}  // namespace

ArraysRead ReadArraysDocument(std::string_view xml, ConfigImage& image, int maxNesting) {
  if (xml.size() > static_cast<std::size_t>(INT_MAX)) return {LoadStatus::CantLoadFile};
  Reader reader(image, maxNesting);
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (parser == nullptr) return {LoadStatus::CantLoadFile, false, "out of memory"};
  reader.parser = parser;
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetCdataSectionHandler(parser, OnCdataStart, OnCdataEnd);
  XML_SetCommentHandler(parser, OnComment);
  XML_SetProcessingInstructionHandler(parser, OnInstruction);
  XML_SetDefaultHandler(parser, OnOther);
  XML_SetSkippedEntityHandler(parser, OnSkippedEntity);
  XML_SetEntityDeclHandler(parser, OnEntityDeclaration);
  XML_SetUnknownEncodingHandler(parser, OnUnknownEncoding, nullptr);
  const bool parsed = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
  std::string parseError;
  if (!parsed && !reader.tooDeep) {
    const XML_Error error = XML_GetErrorCode(parser);
    parseError = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
                 std::to_string(XML_GetCurrentColumnNumber(parser) + 1) + ": " + XML_ErrorString(error);
    // The parser stops at the reference: name it.
    const XML_Index at = XML_GetCurrentByteIndex(parser);
    if (error == XML_ERROR_UNDEFINED_ENTITY && at >= 0 && static_cast<std::size_t>(at) < xml.size()) {
      const std::string_view reference = xml.substr(static_cast<std::size_t>(at), 64);
      if (const auto end = reference.find(';'); reference.starts_with('&') && end != std::string_view::npos)
        parseError += " " + std::string(reference.substr(0, end + 1));
    }
  }
  XML_ParserFree(parser);

  if (reader.tooDeep) {
    return {LoadStatus::CantLoadFile, false, "elements nested more than " + std::to_string(maxNesting) + " deep"};
  }
  if (!parsed) return {LoadStatus::CantLoadFile, false, parseError};
  if (!reader.rootIsArrays) return {LoadStatus::NoArrays};
  if (!reader.badValue.empty()) return {LoadStatus::CantLoadFile, false, reader.badValue};
  if (reader.verdict) return {*reader.verdict, false, reader.misplaced};
  switch (reader.rootNodes) {
    case 0: return {LoadStatus::Loaded, false};
    case 1: return {LoadStatus::NoModifier};
    case 2: return {LoadStatus::NoUsageID};
    default: {
      ArraysRead read{LoadStatus::Loaded, true};
      read.heldNames = reader.heldNames;
      read.names = std::move(reader.names);
      read.nameNotes = std::move(reader.nameNotes);
      read.board = std::move(reader.board);
      return read;
    }
  }
}

}  // namespace rvx51
