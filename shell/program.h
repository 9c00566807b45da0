// The program's own start: what the Windows entry point hands over to.
#pragma once

// Brings the program up (run time, program-wide state, end routine, module
// initialisers, main window), runs the message loop and gives 0 when it ends.
int ProgramEntry();
