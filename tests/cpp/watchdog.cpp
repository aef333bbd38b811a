// A time limit for every test: a test whose thread has used more than
// ORVELA_TEST_TIMEOUT seconds of processor time (30 unless set; 0 for no
// limit), or that is still running after three times as long on the clock
// (a test that waits rather than works), is named on stderr and the program
// ends with a failure. A case that has turned slow (a walk that reads the
// whole text again at every number) thus fails instead of holding up the
// run. Processor time, not wall time, so that a loaded machine does not fail
// a test that is merely waiting its turn. CTest gives each test a limit of
// its own as well; this one holds when the program runs by itself (the
// sanitizer runs, --gtest_filter).

#include <gtest/gtest.h>
#include <pthread.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

class Watchdog : public testing::EmptyTestEventListener {
 public:
  explicit Watchdog(double seconds) : limit_(seconds) {}

  void OnTestProgramStart(const testing::UnitTest&) override { thread_ = std::thread([this] { watch(); }); }

  // Called on the thread that runs the test.
  void OnTestStart(const testing::TestInfo& info) override {
    const std::lock_guard lock(mutex_);
    name_ = std::string(info.test_suite_name()) + "." + info.name();
    running_ = pthread_getcpuclockid(pthread_self(), &clock_) == 0;
    cpu_start_ = cpu_seconds();
    wall_start_ = Clock::now();
  }

  void OnTestEnd(const testing::TestInfo&) override {
    const std::lock_guard lock(mutex_);
    running_ = false;
  }

  void OnTestProgramEnd(const testing::UnitTest&) override {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
      changed_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
  }

 private:
  using Clock = std::chrono::steady_clock;

  double cpu_seconds() const {
    timespec t{};
    clock_gettime(clock_, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }

  void watch() {
    std::unique_lock lock(mutex_);
    while (!changed_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stop_; })) {
      if (!running_) continue;
      const double cpu = cpu_seconds() - cpu_start_;
      const double wall = std::chrono::duration<double>(Clock::now() - wall_start_).count();
      if (cpu <= limit_ && wall <= 3 * limit_) continue;
      std::fflush(stdout);
      std::fprintf(stderr,
                   "\n%s: stopped after %.0f s of processor time, %.0f s on the clock (the limit, ORVELA_TEST_TIMEOUT,"
                   " is %.0f s of processor time, three times that on the clock)\n",
                   name_.c_str(), cpu, wall, limit_);
      std::fflush(stderr);
      std::_Exit(EXIT_FAILURE);
    }
  }

  const double limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string name_;
  bool running_ = false;
  bool stop_ = false;
  clockid_t clock_{};
  double cpu_start_ = 0;
  Clock::time_point wall_start_;
  std::thread thread_;
};

// Installed before main runs the tests (gtest owns it from here on).
[[maybe_unused]] const bool installed = [] {
  const char* set = std::getenv("ORVELA_TEST_TIMEOUT");
  const double seconds = set != nullptr && *set != '\0' ? std::atof(set) : 30;
  if (seconds > 0) testing::UnitTest::GetInstance()->listeners().Append(new Watchdog(seconds));
  return true;
}();

}  // namespace
