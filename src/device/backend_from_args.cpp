#include "device/backend_from_args.h"

#include <algorithm>
#include <filesystem>

#include "device/board_session.h"
#include "device/demo_cockpit.h"
#include "device/hidapi_backend.h"
#include "device/simulated_board.h"
#include "files/user_folders.h"
#include "files/utf8_path.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace {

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
    choice.backend = std::make_unique<HidapiBackend>();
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
