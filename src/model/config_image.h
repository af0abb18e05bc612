#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace rvx51 {

using Byte = std::uint8_t;

constexpr int kConfigurationBytes = 80;
constexpr int kKeySlots = 128;
constexpr int kChannels = 16;
constexpr int kKeyColumns = 8;
constexpr int kChannelKeyColumns = 6;  // page 1; columns 7 and 8 belong to the switch inputs
// Key slots 0..95 are page 1's, 96..127 page 2's.
constexpr int kChannelKeySlots = kChannelKeyColumns * kChannels;

// The whole model of a board's settings, byte for byte as the board keeps them.
struct ConfigImage {
  std::array<Byte, kConfigurationBytes> configuration{};
  std::array<Byte, kKeySlots> modifier{};
  std::array<Byte, kKeySlots> usageId{};

  friend bool operator==(const ConfigImage&, const ConfigImage&) = default;
};

// Contents at program start: every reduction 1:1, everything else 0.
ConfigImage InitialImage();

// Byte map of the configuration array.
namespace ConfigByte {
constexpr int ChannelFunction = 0;  // 16 bytes, channel n at n - 1
constexpr int Reduction = 16;       // 16 bytes, 1 to 8
constexpr int PhaseAOnly = 32;      // 2 bytes of channel bits
constexpr int AutorepeatRate = 34;
constexpr int KeystrokeLength = 40;
constexpr int KeystrokePause = 41;
constexpr int KeySetFlag = 42;
constexpr int Overrun = 43;  // 2 bytes of channel bits
constexpr int EnableSwitches = 45;
constexpr int FirmwareHigh = 46;
constexpr int FirmwareLow = 47;
constexpr int SwitchFunction = 48;  // 16 bytes
constexpr int Autorepeat = 64;      // 16 bytes, one per channel
}  // namespace ConfigByte

// Whether the image selects the board's own key set for HIDMacros: any non-zero flag byte,
// the one reading for the window, its toggle and rvx51-cli alike (the utility writes 1).
inline bool UsesBoardKeySet(const ConfigImage& image) { return image.configuration[ConfigByte::KeySetFlag] != 0; }

// One bit of the configuration array.
struct BitRef {
  int byte;
  int bit;
  friend bool operator==(const BitRef&, const BitRef&) = default;
};

// Bit of channel 1..16 in a two-byte channel group (PhaseAOnly, Overrun).
constexpr BitRef ChannelBit(int group, int channel) { return {group + (channel - 1) / 8, (channel - 1) % 8}; }

// The autorepeat inputs of a channel, bit 0 to 3 of its autorepeat byte.
enum AutorepeatInput { INPUT_A = 0, INPUT_B = 1, INPUT_D = 2, INPUT_L = 3 };

constexpr BitRef AutorepeatBit(int channel, AutorepeatInput input) {
  return {ConfigByte::Autorepeat + channel - 1, input};
}

bool GetBit(const ConfigImage& image, BitRef ref);
void SetBit(ConfigImage& image, BitRef ref, bool on);

// Channel functions of page 1, by choice index.
enum selections { SINGLE_ENCODER, DUAL_ENCODER, ENCODER_WITH_PUSHBUTTON, ENCODER_AND_SWITCH, PUSHBUTTONS, SWITCHES };
constexpr int kChannelFunctionItems = 7;  // the six functions and "-"
constexpr int kSwitchFunctionItems = 3;   // "Pushbutton", "Switch (ON + OFF)", "-"
constexpr int kReductionItems = 8;

extern const std::array<const char*, kChannelFunctionItems> ChannelFunctionNames;
extern const std::array<const char*, kSwitchFunctionItems> SwitchFunctionNames;
extern const std::array<const char*, kReductionItems> ReductionNames;

// Code written for a channel function choice index; "-", anything beyond and -1 give 0.
Byte ChannelFunctionCode(int index);
// Choice index shown for a stored channel function code, -1 for an unknown code.
int ChannelFunctionIndex(Byte code);

Byte SwitchFunctionCode(int index);
// Choice index shown for a stored switch function code, -1 when it shows no item.
int SwitchFunctionIndex(Byte code);

// Which of the six page-1 key columns a channel function index (-1 for none) uses.
std::array<bool, kChannelKeyColumns> ChannelKeyColumns(int functionIndex);
// Whether the reduction choice is offered for a function index.
bool ChannelUsesReduction(int functionIndex);
// Which of the two page-2 key columns a switch function index uses.
std::array<bool, 2> SwitchKeyColumns(int functionIndex);
// Reduction choice index for a stored reduction byte: 1..8 -> 0..7, 0 -> -1, above 8 -> 0.
int ReductionIndex(Byte stored);

// Key slots: slot = 16 * (column - 1) + (channel - 1), columns 1..8, channels 1..16.
constexpr int KeySlot(int column, int channel) { return 16 * (column - 1) + (channel - 1); }
constexpr int SlotColumn(int slot) { return slot / 16 + 1; }
constexpr int SlotChannel(int slot) { return slot % 16 + 1; }

// Whether the key column of a slot is one its input's function uses, with the key set and Enable
// Switches the image holds; the key in it aside.
bool ColumnInUse(const ConfigImage& image, int slot);
// Whether the board sends a slot's combination for one of its inputs, from the image alone.
// Page 1 (slots 0..95): only with the own keys (key-set flag 0), and only in the key columns
// of the channel's function; with the board's default key set the slots are not sent at all.
// Page 2 (slots 96..127): only while "Enable Switches" is 1, in the columns of the switch
// function. A slot without a key (usage id 0) is never in use.
bool SlotInUse(const ConfigImage& image, int slot);

// The image at the window's start-up enumeration as the utility has always done it:
// Configuration all 0, byte 40 = 5 when a board was found; Modifier and UsageID untouched.
void ClearConfiguration(ConfigImage& image, bool boardFound);

// Firmware version as the window shows it, "%x.%x.%x.%x" of the four decimal digits.
std::string FirmwareText(const ConfigImage& image);

}  // namespace rvx51
