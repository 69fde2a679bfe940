#include "app/run_folder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>

#include "app/run_file_names.h"

namespace quarl::app {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
  std::string quoted(1, '\'');
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

// Start time of a process in clock ticks after boot, 0 when it cannot be read.
unsigned long long ProcessStartTime(long pid) {
  std::string path = "/proc/";
  path += std::to_string(pid);
  path += "/stat";
  std::ifstream stat(path);
  std::string text;
  if (!std::getline(stat, text)) return 0;
  // The command name, field 2, is in parentheses and may hold blanks: count after it.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  for (int n = 3; n <= 22 && fields >> field; ++n) {
    if (n == 22) return std::stoull(field);
  }
  return 0;
}

}  // namespace

std::string OwnerText() {
  const long pid = static_cast<long>(::getpid());
  std::string text = std::to_string(pid);
  text += ' ';
  text += std::to_string(ProcessStartTime(pid));
  text += '\n';
  return text;
}

bool OwnerIsAlive(std::string_view owner_text) {
  std::istringstream in{std::string(owner_text)};
  long pid = 0;
  unsigned long long start = 0;
  if (!(in >> pid) || pid <= 0) return true;
  if (!(in >> start)) start = 0;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  // The id is in use: by the owner, or by a later process that got the same id.
  if (start == 0) return true;
  const unsigned long long now = ProcessStartTime(pid);
  return now == 0 || now == start;
}

int RemoveStaleRunFolders(const fs::path& report_dir, std::string_view stem, std::ostream& err) {
  const std::string prefix = std::string(kRunFolderPrefix) + std::string(stem) + "-";
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(report_dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& dir = it->path();
    const std::string name = dir.filename().string();
    // The rest of the name is the process id and perhaps "-n". A folder of a stem such
    // as "case-2" passes this test for "case" too; it is removed only when its owner
    // is dead as well, which is just as safe.
    if (!name.starts_with(prefix) || name.size() == prefix.size() ||
        name.find_first_not_of("0123456789-", prefix.size()) != std::string::npos) {
      continue;
    }
    std::error_code type_error;
    if (!it->is_directory(type_error)) continue;
    std::ifstream owner(dir / kOwnerFileName);
    if (!owner) continue;
    std::ostringstream text;
    text << owner.rdbuf();
    if (OwnerIsAlive(text.str())) continue;
    std::error_code remove_error;
    fs::remove_all(dir, remove_error);
    if (remove_error) {
      err << "quarl: could not remove the run folder " << Quoted(dir) << " left by an ended run: "
          << remove_error.message() << "\n";
    } else {
      ++removed;
    }
  }
  return removed;
}

RunFolder::~RunFolder() {
  if (!created_) return;
  std::error_code ec;
  if (keep_) {
    fs::remove(dir_ / kOwnerFileName, ec);
    return;
  }
  fs::remove_all(dir_, ec);
  if (ec) err_ << "quarl: could not remove the run folder " << Quoted(dir_) << ": " << ec.message() << "\n";
}

std::error_code RunFolder::Create() {
  std::error_code ec;
  if (!fs::create_directory(dir_, ec)) return ec ? ec : std::make_error_code(std::errc::file_exists);
  created_ = true;
  std::ofstream owner(dir_ / kOwnerFileName, std::ios::binary | std::ios::trunc);
  owner << OwnerText();
  owner.close();
  if (owner.fail()) return std::make_error_code(std::errc::io_error);
  return {};
}

}  // namespace quarl::app
