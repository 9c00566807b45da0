// The map downloads' task records: what each record holds from the start,
// what every download of a map writes into it, and where a map comes from
// and goes to.
#pragma once
#include <string>
#include <string_view>

#include "platform/download/download_params.h"
#include "skins/skin_tables.h"

// The map server's base address, an http:// address ending in "/": the
// build's setting (KELDRA_MAP_SERVER) unless a program entry of its own set
// another before the start-up.
std::string_view MapServerAddress();
void SetMapServerAddress(std::string address);

// A record as the program builds it at start, the five alike: zero-filled,
// then member 1 = 1, 4 = "anonymous", 5 = the build's FTP password
// (KELDRA_FTP_PASSWORD), 6 = 1, 8-10 = 20000, 11 = 1000, 12 = 20480,
// 13 = 1024, 17 = 1, 18 = the extension list.
DownloadParams DefaultDownloadParams();

// What every download of a map writes again, always the same for a row: a
// download (4096) of `address` into `localFile` over 5 connections, time-outs
// 5 s to connect and to send and 10 s to receive, 1 s to wait at a stop,
// 10240 bytes per receive, the row's notifier. The other members stay as
// they are.
void SetMapDownload(DownloadParams& params, std::string_view address, std::string_view localFile,
                    DownloadNotifier notifier);

// MapServerAddress + the map's file name, trimmed of leading and trailing
// blanks.
std::string MapAddress(const MapSkinEntry& map);
// `gameFolder` + "\Game\" + the map's file name, the folder as it stands.
std::string MapLocalFile(std::string_view gameFolder, const MapSkinEntry& map);
// `gameFolder` + "\Game\ClientZips.txt".
std::string ClientZipsPath(std::string_view gameFolder);
