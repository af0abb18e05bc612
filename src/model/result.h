#pragma once

#include <string>

namespace rvx51 {

// What an operation that can fail gives back, from a board's transfer to a file's save: whether
// it did what was asked, and what to tell the person (see status_texts.h). The window shows
// `text` in its status bar set off by one blank; the command line prints it as a
// line of its own, followed by `detail` where there is one. What an operation makes besides
// (the image read, a backup's path) goes where its caller asks for it.
struct Result {
  bool ok = false;
  std::string text;  // for the person; empty when there is nothing to say
  // The file and the reason behind a failure, when known. The command line prints it; the
  // window's status bar shows it after the text of a load, a save or an export (TextWithDetail).
  std::string detail = {};
};

// The text, then the reason: "Can't save file: Permission denied".
inline std::string TextWithDetail(const Result& result) {
  return result.detail.empty() ? result.text : result.text + ": " + result.detail;
}

}  // namespace rvx51
