// The layers hold: every source file includes only what lies in its own folder or below it.
//
//   front ends:  app/qt, app/win32 (the windows)      app/cli (the command line)
//                        │                                  │
//   app/seam:    the window road and WindowServices         │
//                        │                                  │
//   app/harvest: the harvest of one page as a value ◄───────┘
//                        │
//   net/, match/ (side by side, neither includes the other)
//                        │
//   text/
//
// A layer may include any layer below it, not only the next one. The front ends include nothing
// of each other, and only the Qt window includes Qt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
  std::string_view folder;               // a source folder, with its trailing "/"
  std::vector<std::string_view> mayUse;  // the folders its files may include, its own first
};

const std::vector<Layer>& Layers() {
  static const std::vector<Layer> layers = {
      {"text/", {"text/"}},
      {"net/", {"net/", "text/"}},
      {"match/", {"match/", "text/"}},
      {"app/harvest/", {"app/harvest/", "net/", "match/", "text/"}},
      {"app/seam/", {"app/seam/", "app/harvest/", "net/", "match/", "text/"}},
      {"app/cli/", {"app/cli/", "app/harvest/", "net/", "match/", "text/"}},
      {"app/qt/", {"app/qt/", "app/seam/", "app/harvest/", "net/", "match/", "text/"}},
      {"app/win32/", {"app/win32/", "app/seam/", "app/harvest/", "net/", "match/", "text/"}},
  };
  return layers;
}

const Layer* LayerOf(std::string_view path) {
  for (const Layer& layer : Layers()) {
    if (path.starts_with(layer.folder)) return &layer;
  }
  return nullptr;
}

// Why `file` (a path from the checkout's root) may not include `included`; empty when it may.
// Only the project's own headers ("text/values.h") and Qt's (<QWidget>) are judged.
std::string Violation(std::string_view file, std::string_view included, bool angled) {
  const Layer* from = LayerOf(file);
  if (from == nullptr) return {};
  if (angled) {
    const bool qt = included.starts_with("Q") || included.starts_with("qt");
    if (qt && from->folder != "app/qt/") return "only app/qt/ includes Qt";
    return {};
  }
  const Layer* to = LayerOf(included);
  if (to == nullptr) return {};
  for (std::string_view allowed : from->mayUse) {
    if (allowed == to->folder) return {};
  }
  return std::string(from->folder) + " may not include " + std::string(to->folder);
}

struct Include {
  std::string name;
  bool angled = false;
};

// The header an #include line names, or nullopt for any other line.
std::optional<Include> IncludeOn(std::string_view line) {
  const auto skipBlanks = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipBlanks();
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skipBlanks();
  if (!line.starts_with("include")) return std::nullopt;
  line.remove_prefix(std::string_view("include").size());
  skipBlanks();
  if (line.empty() || (line.front() != '"' && line.front() != '<')) return std::nullopt;
  const char close = line.front() == '"' ? '"' : '>';
  const std::size_t end = line.find(close, 1);
  if (end == std::string_view::npos) return std::nullopt;
  return Include{std::string(line.substr(1, end - 1)), close == '>'};
}

std::vector<Include> IncludesOf(const fs::path& file) {
  std::vector<Include> includes;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (std::optional<Include> include = IncludeOn(line)) includes.push_back(*include);
  }
  return includes;
}

bool IsSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp" || extension == ".inc";
}

TEST(Layers, TheRuleTellsDownFromUp) {
  struct Case {
    const char* file;
    const char* included;
    bool angled;
    bool allowed;
  } const cases[] = {
      {"net/fetch.cpp", "text/values.h", false, true},
      {"app/seam/harvest_page.cpp", "net/fetch.h", false, true},  // a layer skipped going down
      {"app/qt/main_window.cpp", "app/seam/window_services.h", false, true},
      {"app/cli/harvest_command.cpp", "app/harvest/page_harvest.h", false, true},
      {"app/qt/main_window.cpp", "QWidget", true, true},
      {"text/values.cpp", "net/fetch.h", false, false},
      {"net/fetch.cpp", "match/regex_object.h", false, false},  // side by side
      {"match/find_emails.cpp", "net/page_charset.h", false, false},
      {"app/harvest/page_harvest.cpp", "app/seam/window_services.h", false, false},
      {"app/cli/harvest_command.cpp", "app/seam/window_services.h", false, false},
      {"app/win32/main_window.cpp", "app/qt/main_window.h", false, false},
      {"app/seam/window_handlers.cpp", "QObject", true, false},
      {"text/values.h", "string", true, true},
      {"tests/net/fetch_test.cpp", "app/qt/main_window.h", false, true},  // tests are not layers
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Violation(c.file, c.included, c.angled).empty(), c.allowed)
        << c.file << " includes " << c.included;
  }
}

TEST(Layers, ReadsIncludeLines) {
  struct Case {
    const char* line;
    const char* name;  // "" for no include
    bool angled;
  } const cases[] = {
      {"#include \"net/fetch.h\"", "net/fetch.h", false},
      {"  #  include <QWidget>  // the window", "QWidget", true},
      {"#include\t\"app/seam/x.h\"", "app/seam/x.h", false},
      {"// #include \"net/fetch.h\"", "", false},
      {"#define INCLUDE \"net/fetch.h\"", "", false},
      {"#include \"unclosed.h", "", false},
  };
  for (const Case& c : cases) {
    const std::optional<Include> include = IncludeOn(c.line);
    EXPECT_EQ(include ? include->name : "", c.name) << c.line;
    if (include) {
      EXPECT_EQ(include->angled, c.angled) << c.line;
    }
  }
}

TEST(Layers, EverySourceFileIncludesOnlyDownward) {
  const fs::path root = VANTREL_SOURCE_DIR;
  int files = 0;
  for (const Layer& layer : Layers()) {
    const fs::path folder = root / layer.folder;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      ++files;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      for (const Include& include : IncludesOf(entry.path())) {
        const std::string why = Violation(file, include.name, include.angled);
        EXPECT_TRUE(why.empty()) << file << " includes " << (include.angled ? "<" : "\"")
                                 << include.name << (include.angled ? ">" : "\"") << ": " << why;
      }
    }
  }
  EXPECT_GT(files, 100) << "the source folders were not found under " << root;
}

}  // namespace
