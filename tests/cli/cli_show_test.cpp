// The whole of `show`'s table, for images whose every byte is set here and whose expected text
// is written out from what each byte means.
#include <string>

#include "cli_runner.h"
#include "files/name_store.h"

namespace rvx51 {
namespace {

void SetKey(ConfigImage& image, int column, int channel, Byte modifier, Byte usageId) {
  image.modifier[KeySlot(column, channel)] = modifier;
  image.usageId[KeySlot(column, channel)] = usageId;
}

// Every channel function code, a reduction of each kind, Phase A and Overrun bits at both ends of
// their bytes, switch inputs on, autorepeat with the bits no input uses, the user's own keys.
ConfigImage OwnKeysWithSwitches() {
  ConfigImage image = InitialImage();
  auto& c = image.configuration;
  const Byte functions[] = {0x01, 0x02, 0x11, 0x21, 0x10, 0x20, 0x04, 0x08, 0x03, 0x00, 0xFF};
  for (int channel = 1; channel <= 11; ++channel) c[ConfigByte::ChannelFunction + channel - 1] = functions[channel - 1];
  c[ConfigByte::Reduction + 1] = 8;          // channel 2
  c[ConfigByte::Reduction + 2] = 0;          // channel 3: no reduction stored
  c[ConfigByte::Reduction + 3] = 9;          // channel 4: beyond 1:8
  c[ConfigByte::Reduction + 6] = 3;          // channel 7
  c[ConfigByte::Reduction + 7] = 5;          // channel 8
  c[ConfigByte::PhaseAOnly] = 0x81;          // channels 1 and 8
  c[ConfigByte::PhaseAOnly + 1] = 0x02;      // channel 10
  c[ConfigByte::Overrun] = 0x04;             // channel 3
  c[ConfigByte::Overrun + 1] = 0x80;         // channel 16
  for (int k = 35; k <= 39; ++k) c[k] = 99;  // shown nowhere
  c[ConfigByte::AutorepeatRate] = 100;
  c[ConfigByte::KeystrokeLength] = 37;
  c[ConfigByte::KeystrokePause] = 5;
  c[ConfigByte::KeySetFlag] = 0;
  c[ConfigByte::EnableSwitches] = 1;
  c[ConfigByte::FirmwareHigh] = 12;
  c[ConfigByte::FirmwareLow] = 34;
  c[ConfigByte::SwitchFunction + 0] = 0x10;
  c[ConfigByte::SwitchFunction + 1] = 0x20;
  c[ConfigByte::SwitchFunction + 3] = 0x30;
  c[ConfigByte::SwitchFunction + 4] = 0x05;
  c[ConfigByte::SwitchFunction + 15] = 0x20;
  c[ConfigByte::Autorepeat + 0] = 0x01;   // channel 1: A
  c[ConfigByte::Autorepeat + 4] = 0x0F;   // channel 5: A, B, D and L
  c[ConfigByte::Autorepeat + 15] = 0xF8;  // channel 16: L and the four bits no input has
  SetKey(image, 1, 1, 0x01, 0x3E);        // ctl+F5
  SetKey(image, 2, 1, 0x02, 0x04);        // shft+A
  SetKey(image, 3, 2, 0x07, 0x45);        // alt+ctl+shft+F12
  SetKey(image, 3, 3, 0x00, 0x29);        // Esc
  SetKey(image, 4, 4, 0x10, 0x3F);        // right Ctrl, shown as the left one, and F6
  SetKey(image, 5, 5, 0x00, 0xF0);        // a usage id without a name
  SetKey(image, 6, 6, 0x00, 0x63);        // Num.
  SetKey(image, 1, 7, 0x01, 0x3E);        // ctl+F5 again
  SetKey(image, 4, 8, 0x02, 0x31);        // shft+\key
  SetKey(image, 1, 9, 0x01, 0x3E);        // ctl+F5 on channels whose function sends no key
  SetKey(image, 1, 10, 0x01, 0x3E);
  SetKey(image, 7, 1, 0x00, 0x59);   // Num1
  SetKey(image, 7, 2, 0x10, 0x3E);   // right Ctrl and F5: the board sends ctl+F5
  SetKey(image, 7, 16, 0x00, 0x2C);  // Spc
  SetKey(image, 8, 16, 0x04, 0x2B);  // alt+Tab
  return image;
}

// The board's own key set (any byte but 0) and switch inputs as LED outputs (any byte but 1):
// the keys that page 1 and page 2 hold are listed, but none is sent, so none is shared.
ConfigImage BoardKeysWithLeds() {
  ConfigImage image = InitialImage();
  auto& c = image.configuration;
  c[ConfigByte::ChannelFunction] = 0x20;
  c[ConfigByte::SwitchFunction] = 0x20;
  c[ConfigByte::KeySetFlag] = 2;
  c[ConfigByte::EnableSwitches] = 2;
  c[ConfigByte::AutorepeatRate] = 1;
  c[ConfigByte::KeystrokePause] = 250;
  c[ConfigByte::Autorepeat + 6] = 0xF0;  // no input's bit
  c[ConfigByte::FirmwareHigh] = 123;     // 12 and 3: 12 prints as c
  for (int column : {1, 2, 7, 8}) SetKey(image, column, 1, 0x01, 0x3E);
  return image;
}

TEST_F(Cli, ShowPrintsEverySettingAsItsBytesSay) {
  const std::pair<ConfigImage, std::string> cases[] = {
      {OwnKeysWithSwitches(),
       "Channels\n"
       "  Ch  Function           Reduction  Phase A only  Overrun\n"
       "   1  Single Encoder     1:1        yes           no\n"
       "        A UP or ON: ctl+F5   A DOWN or OFF: shft+A\n"
       "   2  Dual Encoder       1:8        no            no\n"
       "        A UP or ON: (none)   A DOWN or OFF: (none)   B UP or ON: alt+ctl+shft+F12   B DOWN or OFF: (none)\n"
       "   3  Encoder + PushBtn  none (0)   no            yes\n"
       "        A UP or ON: (none)   A DOWN or OFF: (none)   B UP or ON: Esc\n"
       "   4  Encoder + Switch   1:1        no            no\n"
       "        A UP or ON: (none)   A DOWN or OFF: (none)   B UP or ON: (none)   B DOWN or OFF: ctl+F6\n"
       "   5  Pushbutton         -          no            no\n"
       "        A UP or ON: (none)   B UP or ON: (none)   D ON: usage 0xF0\n"
       "   6  Switch (ON + OFF)  -          no            no\n"
       "        A UP or ON: (none)   A DOWN or OFF: (none)   B UP or ON: (none)   B DOWN or OFF: (none)   D ON: (none) "
       "  D OFF: Num.\n"
       "   7  Encoder + PushBtn  1:3        no            no\n"
       "        A UP or ON: ctl+F5   A DOWN or OFF: (none)   B UP or ON: (none)\n"
       "   8  Encoder + Switch   1:5        yes           no\n"
       "        A UP or ON: (none)   A DOWN or OFF: (none)   B UP or ON: (none)   B DOWN or OFF: shft+\\key\n"
       "   9  unknown (0x03)     -          no            no\n"
       "  10  -                  -          yes           no\n"
       "  11  unknown (0xFF)     -          no            no\n"
       "  12  -                  -          no            no\n"
       "  13  -                  -          no            no\n"
       "  14  -                  -          no            no\n"
       "  15  -                  -          no            no\n"
       "  16  -                  -          no            yes\n"
       "\n"
       "Switch inputs\n"
       "  Enable Switches: yes\n"
       "  In  Function\n"
       "   1  Pushbutton\n"
       "        UP or ON: Num1\n"
       "   2  Switch (ON + OFF)\n"
       "        UP or ON: ctl+F5   DOWN or OFF: (none)\n"
       "   3  -\n"
       "   4  -\n"
       "   5  unknown (0x05)\n"
       "   6  -\n"
       "   7  -\n"
       "   8  -\n"
       "   9  -\n"
       "  10  -\n"
       "  11  -\n"
       "  12  -\n"
       "  13  -\n"
       "  14  -\n"
       "  15  -\n"
       "  16  Switch (ON + OFF)\n"
       "        UP or ON: Spc   DOWN or OFF: alt+Tab\n"
       "\n"
       "Parameters\n"
       "  Keystroke length: 37 ms\n"
       "  Keystroke pause: 5 ms\n"
       "  Autorepeat rate: 100 per second\n"
       "  Autorepeat enabled on: 1 (A), 5 (A B D L), 16 (L)\n"
       "  Key set: own keys\n"
       "  Firmware version: 1.2.3.4\n"
       "\n"
       "Same keys on several inputs:\n"
       "  ctl+F5: channel 1 A UP or ON, channel 7 A UP or ON, switch 2 UP or ON\n"},
      {BoardKeysWithLeds(),
       "Channels\n"
       "  Ch  Function           Reduction  Phase A only  Overrun\n"
       "   1  Switch (ON + OFF)  -          no            no\n"
       "        A UP or ON: ctl+F5   A DOWN or OFF: ctl+F5   B UP or ON: (none)   B DOWN or OFF: (none)   D ON: (none) "
       "  D OFF: (none)\n"
       "   2  -                  -          no            no\n"
       "   3  -                  -          no            no\n"
       "   4  -                  -          no            no\n"
       "   5  -                  -          no            no\n"
       "   6  -                  -          no            no\n"
       "   7  -                  -          no            no\n"
       "   8  -                  -          no            no\n"
       "   9  -                  -          no            no\n"
       "  10  -                  -          no            no\n"
       "  11  -                  -          no            no\n"
       "  12  -                  -          no            no\n"
       "  13  -                  -          no            no\n"
       "  14  -                  -          no            no\n"
       "  15  -                  -          no            no\n"
       "  16  -                  -          no            no\n"
       "\n"
       "Switch inputs\n"
       "  Enable Switches: no (the inputs serve as LED outputs)\n"
       "  In  Function\n"
       "   1  Switch (ON + OFF)\n"
       "        UP or ON: ctl+F5   DOWN or OFF: ctl+F5\n"
       "   2  -\n"
       "   3  -\n"
       "   4  -\n"
       "   5  -\n"
       "   6  -\n"
       "   7  -\n"
       "   8  -\n"
       "   9  -\n"
       "  10  -\n"
       "  11  -\n"
       "  12  -\n"
       "  13  -\n"
       "  14  -\n"
       "  15  -\n"
       "  16  -\n"
       "\n"
       "Parameters\n"
       "  Keystroke length: 0 ms\n"
       "  Keystroke pause: 250 ms\n"
       "  Autorepeat rate: 1 per second\n"
       "  Autorepeat enabled on: none\n"
       "  Key set: the board's default keys for HIDMacros\n"
       "  Firmware version: c.3.0.0\n"},
  };
  for (const auto& [image, expected] : cases) {
    const RunResult result = Run({"show", Saved("shown.xml", image)});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, expected);
  }
}

// Named inputs are listed after the parameters, in the order of the pages, and named where the
// inputs that share keys are; the tables stay as they are. A board's names are those kept for it.
TEST_F(Cli, ShowNamesTheNamedInputs) {
  const ConfigImage image = OwnKeysWithSwitches();
  const NamedInputs names =
      Names({{{2, INPUT_L}, "Gear <lever> & =up \u2708"}, {{16, INPUT_D}, "Unused D"}, {{1, INPUT_A}, "HDG knob"}});
  const std::string unnamed = Run({"show", Saved("unnamed.xml", image)}).out;
  const std::string same = "\nSame keys on several inputs:\n";
  ASSERT_NE(unnamed.find(same), std::string::npos) << unnamed;
  const std::string expected = unnamed.substr(0, unnamed.find(same)) +
                               "\nInput names:\n"
                               "  channel 1 A: HDG knob\n"
                               "  channel 16 D: Unused D\n"
                               "  switch 2: Gear <lever> & =up \u2708\n" +
                               same +
                               "  ctl+F5: HDG knob (channel 1 A UP or ON), channel 7 A UP or ON, Gear <lever> & =up "
                               "\u2708 (switch 2 UP or ON)\n";
  const RunResult fromFile = Run({"show", Saved("named.xml", image, names)});
  EXPECT_EQ(fromFile.code, 0);
  EXPECT_EQ(fromFile.out, expected);

  ASSERT_TRUE(KeepBoardNames(SimulatedNames(), std::string("board"), image, names).ok);
  const RunResult fromBoard = Run({"--simulate=" + Saved("board.xml", image), "show", "--board"});
  EXPECT_EQ(fromBoard.code, 0) << fromBoard.err;
  EXPECT_EQ(fromBoard.out, expected);
  EXPECT_EQ(Run({"show", "--raw", Native("named.xml")}).out, Run({"show", "--raw", Native("unnamed.xml")}).out)
      << "the raw form stays the bytes";
}

}  // namespace
}  // namespace rvx51
