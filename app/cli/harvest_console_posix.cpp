#include "app/cli/harvest_console.h"

namespace vantrel {

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) arguments_.emplace_back(argv[i]);
  for (std::string& a : arguments_) pointers_.push_back(a.data());
  pointers_.push_back(nullptr);
}

void PrepareUtf8Output() {}

}  // namespace vantrel
