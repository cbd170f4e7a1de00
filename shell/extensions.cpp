// Connects the built modules to the main window: each adds its one install call here.
#include "shell/extensions.h"

void install_shell_extensions() {}
