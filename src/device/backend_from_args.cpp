#include "device/backend_from_args.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "device/board_session.h"
#include "device/demo_cockpit.h"
#include "device/simulated_board.h"
#include "device/usb_backend.h"
#include "files/user_folders.h"
#include "files/utf8_path.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace {

// Whether a folder holds anything named as a board's file: an empty one starts no board, and
// the person should learn why before " No device(s) present".
bool HoldsBoardName(const std::string& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(PathFromUtf8(folder), error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::path& path = it->path();
    if (!Utf8OfPath(path.filename()).starts_with('.') && path.extension() == ".xml") return true;
  }
  return error.operator bool();  // a folder that cannot be read says so itself
}

// The demo cockpit's folder, made on first use; empty, with a message, when it cannot be.
std::string DemoCockpitFolder(std::vector<std::string>& messages) {
  const std::optional<std::string> folder = DemoFolder();
  if (!folder) {
    messages.push_back(std::string(kDemoOption) + status::kNoDemoFolder);
    return "";
  }
  std::error_code error;
  if (std::filesystem::is_directory(PathFromUtf8(*folder), error)) return *folder;
  if (const std::string why = MakeDemoCockpit(PathFromUtf8(*folder)); !why.empty()) {
    // Another start may have made it meanwhile.
    if (std::filesystem::is_directory(PathFromUtf8(*folder), error)) return *folder;
    messages.push_back(*folder + ": " + why + status::kNoDemoCockpit);
    return "";
  }
  return *folder;
}

}  // namespace

BackendChoice BackendFromArgs(const std::vector<std::string>& args) {
  BackendChoice choice;
  std::vector<std::string> files;
  bool demo = false;  // simulated boards only, even when the demo cockpit could not be made
  const std::string option = kSimulateOption;
  for (const std::string& arg : args) {
    if (arg.starts_with(option)) {
      files.push_back(arg.substr(option.size()));
    } else if (arg == kDemoOption) {
      demo = true;
      if (std::string folder = DemoCockpitFolder(choice.messages); !folder.empty()) files.push_back(std::move(folder));
    } else {
      choice.otherArgs.push_back(arg);
    }
  }
  if (files.empty() && !demo) {
    choice.backend = UsbBackend();
    return choice;
  }

  auto simulated = std::make_unique<SimulatedBackend>();
  std::vector<std::string> started;  // the FILEs of the boards started
  for (const std::string& file : files) {
    if (file.empty()) {
      choice.messages.push_back(option + status::kNeedsFileName);
      continue;
    }
    std::error_code notFolder;
    if (std::filesystem::is_directory(PathFromUtf8(file), notFolder)) {
      simulated->Watch(file);
      if (!HoldsBoardName(file)) choice.messages.push_back(file + status::kNoBoardFiles);
      continue;
    }
    if (static_cast<int>(started.size()) == kMaxBoards) {
      choice.messages.push_back(file + status::kAtMostSimulated + std::to_string(kMaxBoards) +
                                status::kSimulatedBoards + status::kBoardNotStarted);
      choice.refused.push_back(file);
      continue;
    }
    // Boards are told apart by serial number, which comes from the base name.
    const auto same = std::find_if(started.begin(), started.end(), [&](const std::string& other) {
      return PathFromUtf8(other).filename() == PathFromUtf8(file).filename() ||
             SimulatedSerial(other) == SimulatedSerial(file);
    });
    if (same != started.end()) {
      choice.messages.push_back(file + status::kSameNameAs + *same + status::kBoardNotStarted);
      choice.refused.push_back(file);
      continue;
    }
    std::shared_ptr<SimulatedBoard> board;
    if (const Result made = SimulatedBoardFromFile(file, board); !made.ok) {
      choice.messages.push_back(made.text);
      choice.refused.push_back(file);
      continue;
    }
    started.push_back(file);
    simulated->Add(std::move(board));
  }
  // Misbehaving boards on request, for tests and for trying the utility's failure handling.
  if (const char* faults = std::getenv("RVX51_SIMULATED_FAULTS"); faults != nullptr) {
    std::vector<std::string> wrong;
    simulated->SetMisbehaviour(ParseSimulatedFaults(faults, wrong));
    for (const std::string& item : wrong)
      choice.messages.push_back("RVX51_SIMULATED_FAULTS: " + item + status::kNotAFault);
  }
  // A first look at the folders, to tell about the files that are not boards.
  simulated->ListBoards();
  for (RefusedFile& refused : simulated->RefusedFiles()) {
    choice.messages.push_back(std::move(refused.why));
    choice.refused.push_back(std::move(refused.path));
  }
  choice.backend = std::move(simulated);
  return choice;
}

}  // namespace rvx51
