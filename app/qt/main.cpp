// vantrel: the window program.
#include "app/qt/window_program.h"
#include "app/seam/harvest_page.h"
#include "net/web_visit.h"

// Network setup comes first, before the window program can start any harvest.
int main(int argc, char** argv) {
  vantrel::WebVisitGlobalInit();
  vantrel::RunWindowProgram(argc, argv, &vantrel::HarvestPage);
}
