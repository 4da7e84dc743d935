// vantrel.exe: the window program on Windows.
#include "app/seam/harvest_page.h"
#include "app/win32/window_program.h"
#include "net/web_visit.h"

int main() {
  vantrel::WebVisitGlobalInit();
  vantrel::win32::RunWindowProgram(&vantrel::HarvestPage);
}
