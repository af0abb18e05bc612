#pragma once

// Configuration images for tests, fuzz targets and benchmarks, each built for what it shows.

#include <random>
#include <vector>

#include "model/config_image.h"

namespace rvx51::test {

// Every byte drawn at random: for paths that carry bytes without reading them.
inline ConfigImage RandomImage(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  ConfigImage image;
  for (auto* bytes : {image.configuration.data(), image.modifier.data(), image.usageId.data()}) {
    const int count = bytes == image.configuration.data() ? kConfigurationBytes : kKeySlots;
    for (int k = 0; k < count; ++k) bytes[k] = static_cast<Byte>(byte(random));
  }
  return image;
}

// Every byte differs from its neighbours, from the initial image and, for seeds 0 to 28, from
// the byte at the same place for any other seed: a byte moved, left stale or not read shows.
// Seed 0 saves c0 as 1, c5 as 6, c79 as 80, m0 as 100, m127 as 227, u0 as 255.
inline ConfigImage PatternImage(int seed = 0) {
  ConfigImage image;
  for (int k = 0; k < kConfigurationBytes; ++k) image.configuration[k] = static_cast<Byte>(seed + k + 1);
  for (int k = 0; k < kKeySlots; ++k) {
    image.modifier[k] = static_cast<Byte>(seed + k + 100);
    image.usageId[k] = static_cast<Byte>(255 - k - seed);
  }
  return image;
}

// A configuration a board may hold, a different one for each seed: keys with Ctrl, Shift and
// Alt bits and usage ids below 0x40, the other bytes at random except channel 1 (an encoder
// with pushbutton), Enable Switches on, firmware 3.1.2.0, and keystroke length, pause and
// autorepeat rate the fields take (length 10 + seed).
inline ConfigImage BoardImage(unsigned seed) {
  std::mt19937 random(seed);
  ConfigImage image;
  for (auto& b : image.configuration) b = random() & 0xFF;
  for (auto& b : image.modifier) b = random() & 0x07;
  for (auto& b : image.usageId) b = random() & 0x3F;
  auto& c = image.configuration;
  c[ConfigByte::ChannelFunction] = 0x11;
  c[ConfigByte::EnableSwitches] = 1;
  c[ConfigByte::FirmwareHigh] = 31;
  c[ConfigByte::FirmwareLow] = 20;
  c[ConfigByte::KeystrokeLength] = static_cast<Byte>(10 + seed % 240);
  c[ConfigByte::KeystrokePause] = static_cast<Byte>(1 + seed % 250);
  c[ConfigByte::AutorepeatRate] = static_cast<Byte>(1 + seed % 100);
  return image;
}

// Every key button of both pages in use and labelled. Variants 0 and 1 differ in every key text
// (the Ctrl bit flips and the key moves on), every check box, the text fields and the firmware.
inline ConfigImage FullImage(int variant) {
  ConfigImage image = InitialImage();
  std::mt19937 random(1);
  for (int slot = 0; slot < kKeySlots; ++slot) {
    image.modifier[slot] = static_cast<Byte>((random() & 0x07) ^ variant);
    image.usageId[slot] = static_cast<Byte>(4 + (random() + variant) % 0x62);
  }
  auto& c = image.configuration;
  for (int channel = 0; channel < 16; ++channel) {
    c[channel] = 0x20;
    c[16 + channel] = static_cast<Byte>(1 + (channel + variant) % 8);
    c[48 + channel] = 0x20;
  }
  for (int i = 64; i < 80; ++i) c[i] = static_cast<Byte>(variant ? 0x0F ^ (i & 0x0F) : i & 0x0F);
  c[32] = c[33] = c[43] = c[44] = variant ? 0xA5 : 0x5A;
  c[34] = static_cast<Byte>(50 + variant);
  c[40] = static_cast<Byte>(10 + variant);
  c[41] = static_cast<Byte>(5 + variant);
  c[45] = 1;
  c[46] = static_cast<Byte>(31 + variant);
  c[47] = 20;
  return image;
}

// A key of a slot, for PanelImage.
struct KeyAt {
  int slot;
  Byte modifier;
  Byte usageId;
};

// A board of a cockpit whose every channel and switch input uses all its key columns (so that
// only the keys given, the key-set flag and Enable Switches decide what it sends), with these keys.
inline ConfigImage PanelImage(const std::vector<KeyAt>& keys, Byte keySetFlag = 0, Byte enableSwitches = 1) {
  ConfigImage image = InitialImage();
  for (int channel = 0; channel < kChannels; ++channel) {
    image.configuration[ConfigByte::ChannelFunction + channel] = 0x20;
    image.configuration[ConfigByte::SwitchFunction + channel] = 0x20;
  }
  image.configuration[ConfigByte::EnableSwitches] = enableSwitches;
  image.configuration[ConfigByte::KeySetFlag] = keySetFlag;
  image.configuration[ConfigByte::KeystrokeLength] = 20;
  for (const KeyAt& key : keys) {
    image.modifier[key.slot] = key.modifier;
    image.usageId[key.slot] = key.usageId;
  }
  return image;
}

}  // namespace rvx51::test
