// The map skin page's handlers on the main window.
#pragma once
#include "skins/map_page_layout.h"

// Binds the page's handlers; called once by the main window's start-up.
void BindMapPage(const MapPage& page);
