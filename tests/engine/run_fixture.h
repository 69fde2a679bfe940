#pragma once
// A scratch run folder with a Names.dat, for tests that run the engine end to end.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace quarl::testing {

inline std::string ReadWholeFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class RunFolder {
 public:
  explicit RunFolder(std::string_view name) {
    dir_ = std::filesystem::temp_directory_path() /
           ("quarl-test-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~RunFolder() { std::filesystem::remove_all(dir_); }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path operator/(std::string_view name) const { return dir_ / name; }

  void Write(std::string_view name, std::string_view text) const {
    std::ofstream(dir_ / name) << text;
  }
  std::string Read(std::string_view name) const { return ReadWholeFile(dir_ / name); }

  // Names.dat naming files "run.<ext>" in the folder; `input` is line 5.
  // `lines_to_write` below 27 makes a short file.
  void WriteNames(std::string_view input = "run.inp", int lines_to_write = 27,
                  std::string_view progress = "run.progress") const {
    const char* kExt[] = {"echo", "results", "summary", "plot", "runtime", "status", "graphics"};
    std::ostringstream s;
    s << "0.1.0-test\nunused\nunused\nunused\n" << input << '\n';
    for (const char* e : kExt) s << "run." << e << '\n';
    s << progress << '\n';
    s << "run.axial\nscr1\nscr2\nenvelope\nrun.stop\neqstiff\nstifftrace\nwarnings\n"
         "itertrace\nloadtransfer\nrun.curves\nstiffpoints\nsumscratch\nrun.mcl\n";
    std::istringstream all(s.str());
    std::ostringstream out;
    std::string line;
    for (int i = 0; i < lines_to_write && std::getline(all, line); ++i) out << line << '\n';
    Write("Names.dat", out.str());
  }

  // Puts `text` on line `line` (1-based) of the Names.dat written by WriteNames.
  void ReplaceNamesLine(int line, std::string_view text) const {
    std::istringstream all(Read("Names.dat"));
    std::ostringstream out;
    std::string current;
    for (int i = 1; std::getline(all, current); ++i) out << (i == line ? std::string(text) : current) << '\n';
    Write("Names.dat", out.str());
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace quarl::testing
