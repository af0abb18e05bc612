#pragma once

// What the utility tells the person about what it did: every fixed text, in one place. The
// rule: every text a Result or the status bar carries lives here, whole or as the parts it is
// made of; a command-line command's usage errors (wrong options, missing operands) stay with
// that command. The window shows each in the status bar set off by one blank (see Result); the
// command line prints it as a line of its own. Texts made from parts (a count, a board's name,
// a path) are made where their parts are known, from the parts here.

// The range the keystroke length and pause fields take: the numbers the fields check
// (kNumberFields) and the words of every text that names them (the status texts below, the
// parameters page's "( 1 ... 250 )"). Macros, so that a text is still one literal.
#define RVX51_TIMING_MIN 1
#define RVX51_TIMING_MAX 250
#define RVX51_WORDS_OF(number) RVX51_WORDS_OF_DIGITS(number)
#define RVX51_WORDS_OF_DIGITS(number) #number
#define RVX51_TIMING_RANGE RVX51_WORDS_OF(RVX51_TIMING_MIN) " ... " RVX51_WORDS_OF(RVX51_TIMING_MAX)

namespace rvx51::status {

// Finding and selecting boards.
inline constexpr const char* kNoDevice = "No device(s) present";
// On the command line, the line after kNoDevice: where to look.
inline constexpr const char* kNoDeviceHint =
    "A board plugged in but not listed: on Linux, see the udev rule in the README (docs/linux.md); "
    "without a board, --simulate=FILE makes one";
inline constexpr const char* kAccessDenied = "Access to the board denied: see the udev rule in the README";
// Followed by the board as the list named it: "Selected board is no longer present: PEDESTAL".
inline constexpr const char* kNoLongerPresent = "Selected board is no longer present";
// The system's HID library did not start (hid_init failed): no USB board can be listed.
inline constexpr const char* kHidUnavailable = "USB boards cannot be reached: the system's HID library did not start";
inline constexpr const char* kDevicePresent = " device present";    // "1 device present"
inline constexpr const char* kDevicesPresent = " devices present";  // "2 devices present"
// More boards than the list holds: "21 boards found, 16 listed".
inline constexpr const char* kBoardsFound = " boards found, ";
inline constexpr const char* kListed = " listed";
// Boards that came or went: "Board A1 connected, 2 boards disconnected".
inline constexpr const char* kBoardFirst = "Board ";
inline constexpr const char* kBoardNext = "board ";
inline constexpr const char* kBoards = " boards";
// RVX51_SIMULATED_FAULTS: "RVX51_SIMULATED_FAULTS: ITEM" and this.
inline constexpr const char* kNotAFault = ": not SERIAL:MODE with a mode of silent, slow=MS, short or error; ignored";
inline constexpr const char* kConnected = " connected";
inline constexpr const char* kDisconnected = " disconnected";

// --demo: "C:\...\rvx51\demo: Access is denied; no demo cockpit made".
inline constexpr const char* kNoDemoCockpit = "; no demo cockpit made";
inline constexpr const char* kNoDemoFolder = ": no folder for the demo cockpit (HOME is not set)";

// Help, User guide: the build or the installation lacks the guide's pages.
inline constexpr const char* kNoUserGuide = "The user guide is not installed beside the program";

// Transfers. "Upload" is from the board to the utility (Fetch), "download" to the board
// (Store), as the board's makers name them.
inline constexpr const char* kUploadComplete = "Configuration upload complete";
inline constexpr const char* kUploadFailed = "Configuration upload failed";
inline constexpr const char* kDownloadComplete = "Configuration download complete";
inline constexpr const char* kDownloadFailed = "Configuration download failed";
// A transfer call that got nothing back from a board still present: a silent board (a
// time-out) and a refused report look the same to the host.
inline constexpr const char* kUploadNoAnswer = "Board did not answer: configuration upload failed";
inline constexpr const char* kDownloadNoAnswer = "Board did not answer: configuration download failed";
inline constexpr const char* kBusyNothingStored = "Board is in use by another program: nothing stored";
inline constexpr const char* kBusyNothingRead = "Board is in use by another program: nothing read";
// The person answered "Cancel" to storing pages read from another board, or cancelled a Store
// before it wrote anything.
inline constexpr const char* kStoreCancelled = "Store cancelled: nothing stored";
// Another program stored to the board between the look before a Store and the Store itself.
inline constexpr const char* kChangedMeanwhile = "Board was changed by another program meanwhile: nothing stored";
// The person answered "Cancel" to a Fetch over changes not kept, or cancelled a Fetch running.
inline constexpr const char* kFetchCancelled = "Fetch cancelled: the pages are as they were";
inline constexpr const char* kCheckCancelled = "Check of the boards cancelled";
inline constexpr const char* kSetStoreCancelled = "Store of the set cancelled";
// What a transfer that has run for a moment is doing: "Reading PEDESTAL", "Writing PEDESTAL",
// "Reading boards: 3 of 16", "Looking for boards".
inline constexpr const char* kReading = "Reading ";
inline constexpr const char* kWriting = "Writing ";
inline constexpr const char* kReadingBoards = "Reading boards: ";
inline constexpr const char* kOf = " of ";
inline constexpr const char* kLookingForBoards = "Looking for boards";
// A lock that could not be taken for another reason: "Can't lock the board: PATH: REASON" and
// kNothingStored or kNothingRead.
inline constexpr const char* kCantLock = "Can't lock the board: ";
inline constexpr const char* kNothingRead = ": nothing read";

// A Store's backup of what the board held.
inline constexpr const char* kNoBackupFolder = "No place for a backup (set HOME or XDG_STATE_HOME)";
inline constexpr const char* kNoBackupNothingStored = ", no backup: nothing stored";  // after a failed read's text
inline constexpr const char* kCantSaveBackupIn = "Can't save a backup in ";  // FOLDER ": " REASON ": nothing stored"
inline constexpr const char* kNothingStored = ": nothing stored";
inline constexpr const char* kPreviousConfigurationIn = "; the board's previous configuration is in ";

// After the backup's path when the board held what its newest backup holds: no new one was saved.
inline constexpr const char* kBoardStillHeldIt = " (the board still held it)";

inline constexpr const char* kCantListBackups = "Can't list the backups";

// The names of a board's inputs, which this PC keeps for it (see name_store.h). After a Store
// that worked: "Configuration download complete; the input names were not kept: REASON".
inline constexpr const char* kNamesNotKept = "the input names were not kept";
inline constexpr const char* kNoNamesFolder = "no place for them (set HOME or XDG_DATA_HOME)";
// Names are kept by the board's serial number: "...; the input names were not kept: a board
// without a serial number keeps none".
inline constexpr const char* kNoSerialKeepsNoNames = "a board without a serial number keeps none";
// After a Fetch that worked: "Configuration upload complete; the input names kept for the
// board cannot be read: PATH: REASON".
inline constexpr const char* kNamesNotRead = "the input names kept for the board cannot be read";
// After a Store, when they could not be read: "...; the input names kept for the board cannot be
// read: PATH: REASON; the file is kept as PATH".
inline constexpr const char* kFileKeptAs = "; the file is kept as ";

// Simulated boards (--simulate=FILE or DIR): a file that makes no board says why, as
// "FILE: REASON; board not started".
inline constexpr const char* kBoardNotStarted = "; board not started";
inline constexpr const char* kNeedsFileName = " needs a file name";  // after the option
inline constexpr const char* kAtMostSimulated = ": at most ";        // FILE, then the board limit
inline constexpr const char* kSimulatedBoards = " simulated boards";
inline constexpr const char* kSameNameAs = ": same name as ";
inline constexpr const char* kSameSerialAs = ": same serial number as ";
inline constexpr const char* kCantReadFolder = ": cannot read the folder (";          // FOLDER, then the reason and ")"
inline constexpr const char* kFolderNotBoardFile = ": a folder, not a board's file";  // after FOLDER/NAME.xml
inline constexpr const char* kNoBoardFiles = ": the folder holds no board's file (NAME.xml)";  // after FOLDER
inline constexpr const char* kNameNotSerial = "name not as fetch --all writes a serial: ";
// Why a simulated board's file was not written.
inline constexpr const char* kFileChangedSinceRead = "replaced, removed or made a link since the board was read";
inline constexpr const char* kCantMakeDocument = "cannot make the document";

// Configuration files.
inline constexpr const char* kLoaded = "Configuration file successfully loaded";
inline constexpr const char* kCantLoadFile = "Can't load file";
inline constexpr const char* kNoArrays = "Can't find node 'Arrays' in file";
inline constexpr const char* kNoConfiguration = "Can't find node 'Configuration' in file";
inline constexpr const char* kConfigurationCount = "Incorrect number of elements in node 'Configuration'";
inline constexpr const char* kNoModifier = "Can't find node 'Modifier' in file";
inline constexpr const char* kModifierCount = "Incorrect number of elements in node 'Modifier'";
inline constexpr const char* kNoUsageID = "Can't find node 'UsageID' in file";
inline constexpr const char* kUsageIDCount = "Incorrect number of elements in node 'UsageID'";
inline constexpr const char* kSaved = "Configuration file saved";
inline constexpr const char* kCantSave = "Can't save file";
inline constexpr const char* kSaveAborted = "Save File Aborted";
inline constexpr const char* kLoadAborted = "Load File Aborted";
inline constexpr const char* kAssignmentsExported = "Assignments exported";
inline constexpr const char* kAssignmentsNotExported = "Can't export assignments";

// Capture: a key the board has no usage for, followed by the system's name of the key.
inline constexpr const char* kKeyNotAvailable = "Key not available on the board: ";

// The key set the board sends on page 1.
inline constexpr const char* kCustomerKeys = "Customer keys are used";
inline constexpr const char* kDefaultKeys = "Default key set for HIDMacros is used";

// The number fields: a typed text that is not taken.
inline constexpr const char* kLengthRange = "Length must be " RVX51_TIMING_RANGE;
inline constexpr const char* kPauseRange = "Pause must be " RVX51_TIMING_RANGE;
inline constexpr const char* kRateRange = "Rate must be 1 ... 100";
// Put before the range text of the field that blocked a Store or a Save.
inline constexpr const char* kNotStored = "Not stored: ";
inline constexpr const char* kNotSaved = "Not saved: ";

// Testing the panel.
inline constexpr const char* kTestStarted = "Test: press an input on the board";
inline constexpr const char* kTestEnded = "Test ended";
inline constexpr const char* kTestNoArming = "Test: key buttons do not arm while testing; click Test inputs to stop";

// The whole cockpit: every board attached, read into memory ("3 boards read"; "2 boards read;
// not read: OVERHEAD"), its inputs tested and its combinations compared across boards.
inline constexpr const char* kBoardRead = " board read";
inline constexpr const char* kBoardsRead = " boards read";
inline constexpr const char* kNotRead = "; not read: ";
inline constexpr const char* kTestIsSentBy = " is sent by ";  // "Test: ctl+F5 is sent by PEDESTAL channel 3 A UP or ON"
inline constexpr const char* kTestNoBoardSends = "Test: no board sends";  // the key text follows
inline constexpr const char* kPagesNotStored = " (the pages are not stored yet: the board sends what it holds)";
inline constexpr const char* kPageOneOf = "page 1 of ";  // BOARD kSendsDefaultKeys
inline constexpr const char* kSendsDefaultKeys = " sends the board's default keys";
inline constexpr const char* kSlotsTested = " key slots in use tested";  // "PEDESTAL: 23 of 41 key slots in use tested"
inline constexpr const char* kSameKeysOnSeveralBoards = "Same keys on several boards:";
inline constexpr const char* kAlsoSentBy = "Also sent by ";
// After the other boards' inputs, for pages from a file that records no board.
inline constexpr const char* kOwnBoardUnknown = " (the pages' own board is unknown)";
// After a key text as the key buttons show it: " ctl+F5 is also sent by OVERHEAD HDG knob (...)".
inline constexpr const char* kIsAlsoSentBy = " is also sent by ";
// In Choose key, after a combination: "ctl+F5: sent by OVERHEAD channel 5 D ON".
inline constexpr const char* kSentBy = ": sent by ";
// Testing one board: "Test: ctl+F5 is sent by channel 3 A UP or ON" (the key text brings its
// leading blank).
inline constexpr const char* kTestPrefix = "Test:";
inline constexpr const char* kTestNoPage2InputSends = "Test: no input of page 2 sends";
inline constexpr const char* kPage1SendsDefaultKeys = "; page 1 sends the board's default keys";
inline constexpr const char* kTestNoInputSends = "Test: no input sends";

// The tooltip of an input's name field: what the input does now. The function, then the keys it
// sends ("Dual Encoder, keys ctl+F5 / F6"), or that it sends none.
inline constexpr const char* kUsesKeys = ", keys ";
inline constexpr const char* kUsesKey = ", key ";
inline constexpr const char* kKeysApart = " / ";
inline constexpr const char* kInputNotInUse = ", not in use";
inline constexpr const char* kNoFunction = "No function";
inline constexpr const char* kLedOutput = "LED output: Enable Switches is off";
// Beside a name field of the names page.
inline constexpr const char* kBriefNotInUse = "not in use";
inline constexpr const char* kBriefLedOutput = "LED output";
inline constexpr const char* kBriefBoardKeys = "board's keys";
// Before the words of a named input on its key button's tooltip: "HDG knob: channel 3 A UP or ON".
inline constexpr const char* kNameApart = ": ";

}  // namespace rvx51::status
