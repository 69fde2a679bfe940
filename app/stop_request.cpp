#include "app/stop_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace quarl::app {

namespace {

// State of the SIGINT handler. A signal handler receives no argument to carry state,
// so these are file-local and written only while no handler is installed.
constexpr std::size_t kStopPathCapacity = 4096;
char g_stop_path[kStopPathCapacity] = {};
volatile std::sig_atomic_t g_interrupts = 0;
volatile std::sig_atomic_t g_handler_installed = 0;

constexpr char kStopNotice[] =
    "\nquarl: stop requested; the engine stops after its current step (Ctrl-C again to abort)\n";

// Only async-signal-safe calls: open, write, close, sigaction, raise.
extern "C" void OnInterrupt(int signal_number) {
  const int saved_errno = errno;
  if (g_interrupts == 0) {
    g_interrupts = 1;
    const int fd = ::open(g_stop_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      [[maybe_unused]] const ssize_t written = ::write(fd, "1\n", 2);
      ::close(fd);
    }
    [[maybe_unused]] const ssize_t noticed = ::write(STDERR_FILENO, kStopNotice, sizeof(kStopNotice) - 1);
  } else {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
    ::raise(signal_number);
  }
  errno = saved_errno;
}

}  // namespace

bool WriteStopFile(const std::filesystem::path& stop_file, int value) {
  std::ofstream file(stop_file, std::ios::trunc);
  file << value << '\n';
  file.close();
  return !file.fail();
}

InterruptStopsRun::InterruptStopsRun(const std::filesystem::path& stop_file) {
  assert(g_handler_installed == 0);
  const std::string path = stop_file.string();
  // Paths reach here after the Names.dat width check, far below the capacity.
  const std::size_t length = std::min(path.size(), kStopPathCapacity - 1);
  std::memcpy(g_stop_path, path.data(), length);
  g_stop_path[length] = '\0';
  g_interrupts = 0;

  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the engine's file I/O must not see EINTR
  ::sigaction(SIGINT, &action, &previous_);
  g_handler_installed = 1;
}

InterruptStopsRun::~InterruptStopsRun() {
  ::sigaction(SIGINT, &previous_, nullptr);
  g_handler_installed = 0;
}

bool InterruptStopsRun::stop_requested() const { return g_interrupts != 0; }

}  // namespace quarl::app
