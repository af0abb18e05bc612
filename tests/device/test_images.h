#pragma once

#include "model/config_image.h"

namespace rvx51::test {

// An image in which nearly every byte differs from its neighbours and from other seeds, so
// that a byte moved to the wrong place or left stale shows.
inline ConfigImage PatternImage(int seed) {
  ConfigImage image;
  for (int i = 0; i < kConfigurationBytes; ++i) image.configuration[i] = static_cast<Byte>(seed + i + 1);
  for (int i = 0; i < kKeySlots; ++i) {
    image.modifier[i] = static_cast<Byte>(seed + 3 * i + 7);
    image.usageId[i] = static_cast<Byte>(seed + 5 * i + 11);
  }
  return image;
}

}  // namespace rvx51::test
