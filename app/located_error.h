#pragma once
// The engine's located message about the input data file, taken from the runtime file
// and put in the usual form of a compiler's message: "file:line: error: ...".
//
// The engine writes the message as a block of free-form lines:
//   *** ERROR IN THE INPUT DATA FILE ***
//   FILE    : <path>
//   LINE    : <n>
//   SECTION : <section>
//   RECORD  : <record>
//   EXPECTED: <what was expected>
//   FOUND   : <what was found>

#include <optional>
#include <string>
#include <string_view>

namespace quarl::app {

struct LocatedError {
  std::string file;
  int line = 0;
  std::string section;
  std::string record;
  std::string expected;
  std::string found;
};

// The first located message in `runtime_text`, if there is one.
std::optional<LocatedError> FindLocatedError(std::string_view runtime_text);

// "<file>:<line>: error: expected <expected>, found <found> (section <section>, record
// <record>)", without a newline; parts the engine left empty are left out.
std::string FormatLocatedError(const LocatedError& error);

}  // namespace quarl::app
