// The game's archive list, <game>\Game\ClientZips.txt: rewritten whole with
// one of the carried list texts, never read; and why a file of the archive
// folder (the list, a map archive) could not be changed, so the player is
// told rather than left with a list the game does not match.
#pragma once
#include <string_view>

#include "data/blobs.h"

// Why a file was left as it was, as far as can be told afterwards.
enum class FileProblem {
  kNone,           // written, or deleted
  kFolderMissing,  // the folder it belongs in is not there
  kReadOnly,       // the file is marked read-only
  kInUse,          // another program holds it open (the game, say)
  kOther,          // anything else: no right to write, a full disk ...
};

// Replaces the list file under the program's game folder with the carried
// text `list` (ClientZipsDefault or a map's variant): through a temporary
// file beside it, so the game never reads half a list. kNone when written;
// else the list is as it was, and why.
FileProblem WriteClientZipsList(BlobId list);

// Why the file at `path` (GBK) could not be replaced or deleted: looked at
// after the failure, since the call that failed does not say.
FileProblem WhyUnchanged(std::string_view path);
