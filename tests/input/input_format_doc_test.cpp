// docs/input-format.md names every field the input reader accepts. The reader names each
// value it reads in its calls (reader.Int("units_system", ...)); those names are what
// its error messages print, and the document writes each of them as `name`.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace quarl {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The literal field names of the reader's value calls in the input/ sources: the first
// argument of Int, Real, Text, Skip and FixedLine, and the field of ReadReals. A name
// built as "result_columns " + number counts by its literal part.
std::set<std::string> ReaderFieldNames() {
  static const std::regex kCall(R"RE(\.(Int|Real|Text|Skip|FixedLine)\(\s*"([^"]*)"|ReadReals\(\w+,\s*"([^"]*)")RE");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(QUARL_SOURCE_DIR) / "input")) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string source = ReadText(entry.path());
    for (auto it = std::sregex_iterator(source.begin(), source.end(), kCall); it != std::sregex_iterator(); ++it) {
      std::string name = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
      while (!name.empty() && name.back() == ' ') name.pop_back();
      if (!name.empty()) names.insert(name);
    }
  }
  return names;
}

TEST(InputFormatDocument, NamesEveryFieldTheReaderAccepts) {
  const std::string doc = ReadText(fs::path(QUARL_SOURCE_DIR) / "docs" / "input-format.md");
  ASSERT_FALSE(doc.empty());
  const std::set<std::string> names = ReaderFieldNames();
  // The scan itself must work: the reader has well over a hundred named fields.
  ASSERT_GT(names.size(), 150u);
  for (const char* known : {"units_system", "max_iter_pile", "section value", "soil parameter", "title line 1"}) {
    EXPECT_TRUE(names.count(known)) << known;
  }
  for (const std::string& name : names) {
    EXPECT_NE(doc.find("`" + name + "`"), std::string::npos) << "docs/input-format.md does not name `" << name << "`";
  }
}

// A worked example of the document and the bundled file it shows: the example's first
// line, the marker of an elided line, and how many lines must at least be compared.
struct DocumentExample {
  const char* name;
  const char* first_line;
  const char* file;
  const char* elided;
  int at_least;
};

void PrintTo(const DocumentExample& e, std::ostream* os) { *os << e.name; }

class InputFormatDocumentExample : public ::testing::TestWithParam<DocumentExample> {};

TEST_P(InputFormatDocumentExample, IsTheBundledFile) {
  // Every record line of the document's example that is not elided appears, as written,
  // in the bundled example file.
  const DocumentExample& e = GetParam();
  const std::string doc = ReadText(fs::path(QUARL_SOURCE_DIR) / "docs" / "input-format.md");
  const std::string example = ReadText(fs::path(QUARL_SOURCE_DIR) / "examples" / e.file);
  ASSERT_FALSE(example.empty());
  const std::size_t start = doc.find(e.first_line);
  ASSERT_NE(start, std::string::npos);
  std::istringstream lines(doc.substr(start));
  int compared = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("    ")) break;
    const std::string record = line.substr(4);
    if (record.starts_with(e.elided)) continue;
    EXPECT_NE(example.find(record + "\n"), std::string::npos) << record;
    ++compared;
  }
  EXPECT_GE(compared, e.at_least);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, InputFormatDocumentExample,
    ::testing::Values(DocumentExample{"InputDataFile", "    2 X 2 GROUP OF STEEL PIPE PILES",
                                      "two_by_two_steel_pipes_si.inp", "...", 51},
                      DocumentExample{"PlateModelFile", "     FOUR PILES UNDER A 10 FT SQUARE CAP",
                                      "flexible_cap_four_piles.pmd", "  ...", 8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarl
