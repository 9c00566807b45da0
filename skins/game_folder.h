// The game folder as the registry held it at start-up: set once by the main
// window's start-up, before the program starts any thread of its own, and
// only read afterwards (the map downloads read it on their threads). The HUD
// flows read the folder box instead, afresh at each use.
#pragma once
#include <string>

const std::string& GameFolderPath();
void SetGameFolderPath(std::string folder);
