#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace rvx51 {

// Shared by a transfer's worker and the thread that started it: a cancel is taken only while
// nothing has been written, so a Store is either never begun or carried through whole.
class TransferToken {
 public:
  // True when the transfer had written nothing: it will change nothing now.
  bool Cancel();
  bool Cancelled() const;
  // Called by the worker before its first write; false when cancelled: nothing is written.
  bool BeginWriting();

 private:
  mutable std::mutex mutex_;
  bool cancelled_ = false;
  bool writing_ = false;
};

// Runs one transfer at a time on a worker thread and hands its outcome back to the starting
// thread through `post`, which must run the function it is given on that thread (the window's
// event loop). Start, Running, Cancel and the hand-back belong to that thread alone; the
// worker sees only the token and what its work captured.
class TransferRunner {
 public:
  using Post = std::function<void(std::function<void()>)>;

  explicit TransferRunner(Post post) : post_(std::move(post)) {}
  ~TransferRunner() { Wait(); }
  TransferRunner(const TransferRunner&) = delete;
  TransferRunner& operator=(const TransferRunner&) = delete;

  // Runs work on a worker; once it returns, apply gets its outcome on the starting thread, and
  // whether the transfer was cancelled (a cancelled outcome must change nothing). False, and
  // nothing run, while another transfer is running.
  template <class Outcome>
  bool Start(std::function<Outcome(TransferToken&)> work, std::function<void(Outcome&, bool cancelled)> apply) {
    if (running_) return false;
    Wait();  // the worker of the transfer before, which has handed back already
    running_ = true;
    started_ = std::chrono::steady_clock::now();
    token_ = std::make_shared<TransferToken>();
    worker_ = std::thread([this, token = token_, work = std::move(work), apply = std::move(apply)]() mutable {
      auto outcome = std::make_shared<Outcome>(work(*token));
      post_([this, token, outcome, apply = std::move(apply)] {
        running_ = false;
        apply(*outcome, token->Cancelled());
      });
    });
    return true;
  }

  // From Start until the outcome has been applied.
  bool Running() const { return running_; }
  std::chrono::steady_clock::time_point Started() const { return started_; }
  // See TransferToken::Cancel; false with no transfer running.
  bool Cancel() { return running_ && token_->Cancel(); }
  // Blocks until the worker has returned; its outcome is still handed back through post.
  void Wait() {
    if (worker_.joinable()) worker_.join();
  }

 private:
  Post post_;
  std::thread worker_;
  std::shared_ptr<TransferToken> token_;
  bool running_ = false;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace rvx51
