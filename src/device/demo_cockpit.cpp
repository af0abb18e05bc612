/*
 * Writes a folder of sample board files from a table of boards, channels, switches and keys held
 * in the code. Each table entry is laid over a factory image, with its key texts turned back into
 * modifiers and usage ids, and saved as an XML file named after the board's serial. The files are
 * made in a temporary folder that is renamed into place at the end, so the cockpit appears whole
 * or not at all. Errors travel up as text, an empty one meaning success.
 */
#include "device/demo_cockpit.h"

#include <random>
#include <string_view>
#include <system_error>
#include <utility>

#include "device/simulated_board.h"
#include "files/config_file.h"
#include "files/utf8_path.h"
#include "model/key_tables.h"

namespace rvx51 {

namespace {

namespace fs = std::filesystem;

// One channel of page 1: its function, reduction and the keys of the columns the function uses,
// written as the key buttons show them ("ctl+shft+H").
struct Channel {
  // Counted from 1, as the inputs are numbered; the image offsets subtract 1.
  int number;
  int function;
  // 0 leaves the factory image's reduction in place.
  int reduction;
  // There must be exactly as many keys as the function uses columns, or the whole cockpit is
  // refused.
  std::vector<std::string_view> keys;  // the used columns' keys, left to right
  int options = 0;                     // kPhaseAOnly, kOverrun
  std::vector<AutorepeatInput> autorepeat{};
};
// Bits of Channel::options, to be combined with |; another option needs the next free bit, 4.
constexpr int kPhaseAOnly = 1;
constexpr int kOverrun = 2;

// One switch input of page 2: "Pushbutton" (index 0) or "Switch (ON + OFF)" (index 1).
struct SwitchInput {
  // Counted from 1, like a channel's number.
  int number;
  int function;
  std::vector<std::string_view> keys;
};

// Written as they stand into the keystroke length, keystroke pause and autorepeat rate bytes.
struct Timing {
  Byte length, pause, rate;
};

struct Board {
  // Also the file's name without ".xml", so it must be unique in the table and valid as a file
  // name.
  const char* serial;
  Timing timing;
  std::vector<Channel> channels;
  std::vector<SwitchInput> switches{};  // any turns "Enable Switches" on
};

// clang-format off
const std::vector<Board> kCockpit = {
    {"GLARESHIELD", {10, 5, 10}, {
        {1, ENCODER_WITH_PUSHBUTTON, 2, {"ctl+H", "ctl+shft+H", "alt+H"}},
        {2, ENCODER_WITH_PUSHBUTTON, 2, {"ctl+A", "ctl+shft+A", "alt+A"}, kOverrun},
        {3, ENCODER_WITH_PUSHBUTTON, 4, {"ctl+S", "ctl+shft+S", "alt+S"}},
        {4, ENCODER_WITH_PUSHBUTTON, 2, {"ctl+C", "ctl+shft+C", "alt+C"}},
        {5, SINGLE_ENCODER, 1, {"ctl+V", "ctl+shft+V"}, kPhaseAOnly},
        {6, PUSHBUTTONS, 0, {"alt+1", "alt+2", "alt+3"}},
        {7, PUSHBUTTONS, 0, {"alt+4", "alt+5", "alt+6"}},
        {8, SWITCHES, 0, {"ctl+F1", "ctl+shft+F1", "ctl+F2", "ctl+shft+F2", "ctl+F3", "ctl+shft+F3"}},
    }},
    {"OVERHEAD", {30, 10, 10}, {
        {1, SWITCHES, 0, {"ctl+B", "ctl+shft+B", "ctl+E", "ctl+shft+E", "ctl+U", "ctl+shft+U"}},
        {2, SWITCHES, 0, {"ctl+N", "ctl+shft+N", "ctl+L", "ctl+shft+L", "ctl+T", "ctl+shft+T"}},
        {3, SWITCHES, 0, {"ctl+1", "ctl+shft+1", "ctl+2", "ctl+shft+2", "ctl+3", "ctl+shft+3"}},
        {4, PUSHBUTTONS, 0, {"alt+E", "alt+R", "alt+I"}},
        {5, SINGLE_ENCODER, 4, {"Num+", "Num-"}},
        {6, ENCODER_AND_SWITCH, 2, {"ctl+Up", "ctl+Down", "ctl+W", "ctl+shft+W"}},
    }, {
        {1, 1, {"ctl+F5", "ctl+shft+F5"}},
        {2, 1, {"ctl+F6", "ctl+shft+F6"}},
        {3, 1, {"ctl+F7", "ctl+shft+F7"}},
        {4, 0, {"alt+F8"}},
    }},
    {"PEDESTAL", {20, 10, 8}, {
        {1, DUAL_ENCODER, 2, {"ctl+Num9", "ctl+Num3", "ctl+Num8", "ctl+Num2"}},
        {2, DUAL_ENCODER, 2, {"alt+Num9", "alt+Num3", "alt+Num8", "alt+Num2"}},
        {3, PUSHBUTTONS, 0, {"ctl+Num5", "alt+Num5", "Num0"}},
        {4, ENCODER_AND_SWITCH, 1, {"Num7", "Num1", "ctl+P", "ctl+shft+P"}, kPhaseAOnly},
        {5, SWITCHES, 0, {"F7", "F6", "ctl+F7", "ctl+F6", "shft+F7", "shft+F6"}},
        {6, PUSHBUTTONS, 0, {"ctl+Num4", "ctl+Num6", "ctl+Num1"}, 0, {INPUT_A, INPUT_B}},
        {7, ENCODER_WITH_PUSHBUTTON, 8, {"ctl+Right", "ctl+Left", "ctl+Spc"}},
        {8, SINGLE_ENCODER, 1, {"shft+PgUp", "shft+PgDn"}, kOverrun},
        {9, PUSHBUTTONS, 0, {"ctl+G", "ctl+shft+G", "alt+G"}},
        {10, SINGLE_ENCODER, 2, {"ctl+PgUp", "ctl+PgDn"}},
        {11, SWITCHES, 0, {"alt+F1", "alt+shft+F1", "alt+F2", "alt+shft+F2", "alt+F3", "alt+shft+F3"}},
        {12, ENCODER_WITH_PUSHBUTTON, 4, {"shft+Up", "shft+Down", "shft+Spc"}},
    }},
};
// clang-format on

// A key text as the key buttons show it, read back into the slot's modifier and usage id.
bool SetKey(ConfigImage& image, int slot, std::string_view text) {
  Byte modifier = 0;
  // The prefixes in the order the key texts give them.
  constexpr std::pair<std::string_view, Byte> kPrefixes[] = {
      {"alt+", kModAlt}, {"ctl+", kModCtrl}, {"shft+", kModShift}};
  // Each prefix is tried once, in this order: "ctl+shft+H" loses "ctl+", then "shft+", and leaves
  // "H" with both bits set. Written as "shft+ctl+H" it would leave "ctl+H", which is then looked
  // up as a key name.
  for (const auto& [prefix, bit] : kPrefixes) {
    if (text.starts_with(prefix)) {
      modifier |= bit;
      text.remove_prefix(prefix.size());
    }
  }
  // Usage id 0 is not searched, and the first id with this text wins. The slot is written only on
  // a match, so an unknown text leaves it untouched.
  for (int usage = 1; usage < kUsageIds; ++usage) {
    if (InvKeyCodeArray[usage] == text) {
      image.modifier[slot] = modifier;
      image.usageId[slot] = static_cast<Byte>(usage);
      return true;
    }
  }
  return false;
}

// The keys fill the columns the function uses, in order; false when they do not fit them.
bool SetKeys(ConfigImage& image, const std::vector<std::string_view>& keys, const std::vector<int>& slots) {
  // Too few keys fail as well as too many, which catches a table entry whose function and keys
  // disagree. A failure further down leaves the earlier keys set; the caller then gives up the
  // image.
  if (keys.size() != slots.size()) return false;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (!SetKey(image, slots[i], keys[i])) return false;
  return true;
}

bool BuildImage(const Board& board, ConfigImage& image) {
  // Whatever the table does not mention keeps its factory value.
  image = FactoryImage();
  image.configuration[ConfigByte::KeystrokeLength] = board.timing.length;
  image.configuration[ConfigByte::KeystrokePause] = board.timing.pause;
  image.configuration[ConfigByte::AutorepeatRate] = board.timing.rate;
  for (const Channel& channel : board.channels) {
    // Channel 1 uses the first byte of the block and channel 12 the one 11 further on.
    image.configuration[ConfigByte::ChannelFunction + channel.number - 1] = ChannelFunctionCode(channel.function);
    if (channel.reduction != 0)
      image.configuration[ConfigByte::Reduction + channel.number - 1] = static_cast<Byte>(channel.reduction);
    // Both option bits are written either way, so a factory setting cannot linger: options 1 sets
    // PhaseAOnly and clears Overrun.
    SetBit(image, ChannelBit(ConfigByte::PhaseAOnly, channel.number), (channel.options & kPhaseAOnly) != 0);
    SetBit(image, ChannelBit(ConfigByte::Overrun, channel.number), (channel.options & kOverrun) != 0);
    // These bits are only ever set; inputs not listed keep the factory image's state.
    for (const AutorepeatInput input : channel.autorepeat) SetBit(image, AutorepeatBit(channel.number, input), true);
    std::vector<int> slots;
    // The flags are indexed from 0 while KeySlot counts columns from 1. Collecting the used slots
    // from left to right gives the order in which the keys are assigned.
    const auto used = ChannelKeyColumns(channel.function);
    for (int column = 1; column <= kChannelKeyColumns; ++column)
      if (used[column - 1]) slots.push_back(KeySlot(column, channel.number));
    if (!SetKeys(image, channel.keys, slots)) return false;
  }
  image.configuration[ConfigByte::EnableSwitches] = board.switches.empty() ? 0 : 1;
  for (const SwitchInput& input : board.switches) {
    image.configuration[ConfigByte::SwitchFunction + input.number - 1] = SwitchFunctionCode(input.function);
    std::vector<int> slots;
    const auto used = SwitchKeyColumns(input.function);
    // The switch columns follow the channel columns, so column 0 here is KeySlot column
    // kChannelKeyColumns + 1.
    for (int column = 0; column < 2; ++column)
      if (used[column]) slots.push_back(KeySlot(kChannelKeyColumns + 1 + column, input.number));
    if (!SetKeys(image, input.keys, slots)) return false;
  }
  return true;
}

// What stands where the cockpit is to be made, in the person's words; empty when nothing does.
std::string WhatIsThere(const fs::path& folder) {
  std::error_code error;
  // Looks at the link itself, not at its target, so a link to nothing is noticed too.
  const fs::file_status status = fs::symlink_status(folder, error);
  if (!fs::exists(status)) return {};
  if (fs::is_symlink(status)) {
    const fs::path target = fs::read_symlink(folder, error);
    // This call follows the link, which tells a dangling link from one with a target.
    if (!fs::exists(folder, error)) return "a symbolic link to nothing (" + target.string() + ") is there";
    return "a symbolic link to " + target.string() + " is there";
  }
  if (fs::is_directory(status)) return "already exists";
  if (fs::is_regular_file(status)) return "a file is there, not a folder";
  return "something that is no folder is there";
}

}  // namespace

// In the table's order, one for each file MakeDemoCockpit writes.
std::vector<std::string> DemoCockpitSerials() {
  std::vector<std::string> serials;
  serials.reserve(kCockpit.size());
  for (const Board& board : kCockpit) serials.emplace_back(board.serial);
  return serials;
}

std::string MakeDemoCockpit(const fs::path& folder) {
  std::error_code error;
  // Whatever stands there, even an empty folder, stops the work before anything is created.
  if (std::string found = WhatIsThere(folder); !found.empty()) return found;
  // A bare name such as "demo" has no parent path; the current folder stands in for it.
  const fs::path parent = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
  fs::create_directories(parent, error);
  if (error) return error.message();
  // Beside its place, so that the move is a rename within one folder.
  std::random_device random;
  fs::path staging;
  for (int attempt = 0; attempt < 100 && staging.empty(); ++attempt) {
    const fs::path candidate =
        parent / PathFromUtf8("." + Utf8OfPath(folder.filename()) + "-" + std::to_string(random()));
    // False without an error means the folder already exists, so another random name is tried; a
    // real error ends the search at once.
    if (fs::create_directory(candidate, error)) staging = candidate;
    if (error) return error.message();
  }
  if (staging.empty()) return "no folder could be made beside it";
  // From here on a failure must go through this, or the temporary folder would stay behind. The
  // reason is passed as a finished text and cleanup errors go to a variable of their own, so they
  // cannot replace it.
  const auto fail = [&](std::string why) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return why;
  };
  for (const Board& board : kCockpit) {
    ConfigImage image;
    // Reached when a key text is unknown or the number of keys does not match the columns, on a
    // channel or a switch.
    if (!BuildImage(board, image)) return fail(std::string(board.serial) + ": a key does not fit its channel");
    const fs::path file = staging / (std::string(board.serial) + ".xml");
    if (const Result saved = SaveConfigFile(file, image); !saved.ok)
      return fail(Utf8OfPath(file) + ": " + TextWithDetail(saved));
  }
  // Everything is written by now; a failed rename still removes the temporary folder.
  fs::rename(staging, folder, error);
  if (error) return fail(error.message());
  return {};
}

}  // namespace rvx51
