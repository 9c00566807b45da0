// A game folder for the tests of this folder, and what is in it: every file
// below a folder by its path, read as another program reads it, and what
// the program's operations on it should leave, worked out independently of
// the program (the carried packs extracted by the test itself).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/blobs.h"

namespace loadtest {

using Bytes = std::vector<uint8_t>;
// Every file below a folder: its path relative to the folder ("Game\\x")
// -> its content. Folders show only through the files in them.
using Tree = std::map<std::wstring, Bytes>;

Tree ReadTree(const std::wstring& folder);
// The file names and sizes of a tree, for a readable failure.
std::string Describe(const Tree& tree);

// The folders below a game folder.
inline constexpr wchar_t kTexturesPath[] = L"Game\\DATA\\Menu\\Textures";
inline constexpr wchar_t kListPath[] = L"Game\\ClientZips.txt";

// Makes `game` as the game leaves it: Game\ClientZips.txt with a list of
// its own, and the texture folder with a file of each name the stock pack
// holds, each with a content of its own (so a restore shows).
void MakeGameFolder(const std::wstring& game);

// What one install (a skin's pack) or restore (the stock pack) leaves in
// the texture folder on top of `textures` (a tree of that folder): the
// pack's file, and each of its entries as an extraction of our own gives it.
Tree AfterPack(Tree textures, BlobId pack, const std::string& gbkFileName);

}  // namespace loadtest
