// Printing in the main window: "&Print" (106), "Printer Setup..." (107) and the cancel dialog.
#pragma once

// Registers commands 106 and 107 and dialog 8600.
void install_printing();
