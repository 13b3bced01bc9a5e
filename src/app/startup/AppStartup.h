#pragma once
// The program's entry: high-resolution set-up, the application object, the
// single-instance decision, then the main window and the event loop.
int RunVelmoraTQ(int argc, char** argv);
