// The scan dialog for the dialogs' text walk: its picture headers clash with the picture
// library's that other dialogs bring in, so it is made apart.
#include "dialogs/scan_dlg.h"

QDialog* g_MakeScanDialogForTextWalk() { return new CScanDlg(); }
