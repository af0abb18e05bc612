#include "device/transfer_runner.h"

namespace rvx51 {

bool TransferToken::Cancel() {
  const std::lock_guard<std::mutex> hold(mutex_);
  if (writing_) return false;
  cancelled_ = true;
  return true;
}

bool TransferToken::Cancelled() const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return cancelled_;
}

bool TransferToken::BeginWriting() {
  const std::lock_guard<std::mutex> hold(mutex_);
  if (cancelled_) return false;
  writing_ = true;
  return true;
}

}  // namespace rvx51
