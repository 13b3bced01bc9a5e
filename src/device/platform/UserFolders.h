#pragma once
// The folders the device library reads and writes outside a project. Each is
// returned with a trailing slash; the two per-user folders are created on
// first use below Documents ("Halvane/TANDREL/Data/" and
// "Halvane/TANDREL/WallSetup/"), or below the program folder when there is
// no Documents folder.
#include <string>

std::string GetModuleDirectory();
std::string GetUserDataDirectory();
std::string GetUserConfigDirectory();
