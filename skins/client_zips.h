// The game's archive list, <game>\Game\ClientZips.txt: rewritten whole with
// one of the carried list texts, never read.
#pragma once
#include "data/blobs.h"

// Replaces the list file under the program's game folder with the carried
// text `list` (ClientZipsDefault or a map's variant): through a temporary
// file beside it, so the game never reads half a list. Whether it was
// written; the callers do not report a failure.
bool WriteClientZipsList(BlobId list);
