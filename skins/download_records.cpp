#include "skins/download_records.h"

#ifndef KELDRA_MAP_SERVER
#error "KELDRA_MAP_SERVER is set by the build (CMake cache variable)"
#endif
#ifndef KELDRA_FTP_PASSWORD
#error "KELDRA_FTP_PASSWORD is set by the build (CMake cache variable)"
#endif

namespace {

std::string& ServerAddress() {
  static auto* address = new std::string(KELDRA_MAP_SERVER);
  return *address;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string_view MapServerAddress() { return ServerAddress(); }
void SetMapServerAddress(std::string address) { ServerAddress() = std::move(address); }

DownloadParams DefaultDownloadParams() {
  DownloadParams p{};
  p.taskKind = 1;
  p.ftpUser = "anonymous";
  // Only FTP would send it; kept out of the source as a build setting.
  p.ftpPassword = KELDRA_FTP_PASSWORD;
  p.connections = 1;
  p.connectTimeoutMs = 20000;
  p.sendTimeoutMs = 20000;
  p.receiveTimeoutMs = 20000;
  p.stopWaitMs = 1000;
  p.receiveChunk = 20480;
  p.reserved13 = 1024;
  p.reserved17 = 1;
  p.fileTypes = ".exe|.rar|.zip|.gif|.jpg|.mp3|.rm";
  return p;
}

void SetMapDownload(DownloadParams& params, std::string_view address, std::string_view localFile,
                    DownloadNotifier notifier) {
  params.taskKind = DownloadTaskDownload;
  params.address = std::string(address);
  params.stopWaitMs = 1000;
  params.connections = 5;
  params.localFile = std::string(localFile);
  params.connectTimeoutMs = 5000;
  params.sendTimeoutMs = 5000;
  params.receiveTimeoutMs = 10000;
  params.receiveChunk = 10240;
  params.notifier = notifier;
}

std::string MapAddress(const MapSkinEntry& map) {
  return std::string(Trim(std::string(MapServerAddress()) + std::string(map.fileName)));
}

std::string MapLocalFile(std::string_view gameFolder, const MapSkinEntry& map) {
  return std::string(gameFolder) + std::string(kArchiveFolder) + std::string(map.fileName);
}

std::string ClientZipsPath(std::string_view gameFolder) { return std::string(gameFolder) + std::string(kClientZipsFile); }
