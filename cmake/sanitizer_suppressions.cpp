// Linked into every program and test of a sanitized build (VANTREL_SANITIZE), never into another:
// what the leak checker is to leave aside, silently, since tests read the programs' standard error.
//
// - glibc keeps what gettext and newlocale find (lists of locale and catalogue names built with
//   argz) for the life of the process, where the leak checker cannot follow them.
// - Fontconfig, which Qt uses to find fonts, keeps caches that it does not free at exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:__argz_add_sep\n"
         "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
