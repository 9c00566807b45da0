// The download component's task record and the codes it reports to its
// notifier. Plain data, shared by the component and the code that fills the
// record.
#pragma once
#include <cstdint>
#include <string>

// The notifier: called on one of the component's threads with the code, the
// connection it concerns (0 for the task), a value, an extra value and the
// task's number; its answer matters only for DownloadTargetExists.
using DownloadNotifier = int32_t (*)(int32_t code, int32_t connection, int32_t value, int32_t extra, int32_t task);

enum DownloadNotifyCode : int32_t {
  DownloadSizeKnown = 3,      // value: the file's total bytes; once per task
  DownloadEnded = 4,          // value: bytes received; extra: a DownloadOutcome (or an HTTP status)
  DownloadTargetExists = 18,  // value: the existing file's size; answer 0 takes the next numbered name
};

enum DownloadTaskKind : int32_t {
  DownloadTaskDownload = 4096,
  DownloadTaskUpload = 8192,  // not offered: such a task ends at once, kDownloadNotSupported
};

// How a task ended, as the extra value of DownloadEnded. A positive value is
// the HTTP status of a server answer the component does not take (404 ...).
// Only kDownloadComplete leaves the file behind: on every other outcome the
// component removes what it wrote.
enum DownloadOutcome : int32_t {
  kDownloadComplete = 0,          // every byte the server announced, and no more
  kDownloadUnreachable = -1,      // no connection within the connect time-out
  kDownloadTimedOut = -2,         // the server went quiet past the receive (or send) time-out
  kDownloadCutShort = -3,         // the connection closed before the announced end
  kDownloadTooLong = -4,          // more bytes than announced
  kDownloadBadRange = -5,         // a 206 whose Content-Range is not the part asked for
  kDownloadBadResponse = -6,      // not an HTTP answer the component can read
  kDownloadTooManyRedirects = -7,
  kDownloadFileError = -8,        // the local file could not be created or written
  kDownloadBadAddress = -9,       // member 2 is no http:// address
  kDownloadStopped = -10,         // StopDownload
  kDownloadNotSupported = -11,    // a task kind other than download
  kDownloadTooLarge = -12,        // announced or sent beyond kDownloadMaxBytes
  kDownloadTooSlow = -13,         // less than kDownloadProgressMinBytes in a progress window
};

// The bounds every task keeps to, so that no server can fill the disk or
// hold a task (and the window waiting for it) without end. Map archives are
// tens of MB; a file above this is no map. (download.h lets tests lower
// them.)
inline constexpr int64_t kDownloadMaxBytes = int64_t{1} << 30;  // 1 GiB
// A task whose connections together receive less than the minimum during a
// window ends: a server that sends a byte now and then, just within the
// receive time-out, would otherwise keep it alive for ever.
inline constexpr int32_t kDownloadProgressWindowMs = 30000;
inline constexpr int64_t kDownloadProgressMinBytes = 16 * 1024;

// 20 members, numbered as the record's users know them. Zero and empty until
// filled.
struct DownloadParams {
  int32_t taskKind = 0;          // 1: DownloadTaskKind
  std::string address;           // 2: http:// address of the file (GBK)
  std::string localFile;         // 3: file to be written (GBK path)
  std::string ftpUser;           // 4: FTP only; not used over HTTP
  std::string ftpPassword;       // 5: FTP only; not used over HTTP
  int32_t connections = 0;       // 6: parallel connections (1 or less: one)
  int32_t speedLimit = 0;        // 7: bytes per second, 0 none (not applied over HTTP)
  int32_t connectTimeoutMs = 0;  // 8
  int32_t sendTimeoutMs = 0;     // 9
  int32_t receiveTimeoutMs = 0;  // 10
  int32_t stopWaitMs = 0;        // 11: how long StopDownload waits for the task's threads
  int32_t receiveChunk = 0;      // 12: bytes asked for per receive call
  int32_t reserved13 = 0;        // 13-14: kept for the record's shape; unused
  int32_t reserved14 = 0;
  DownloadNotifier notifier = nullptr;  // 15
  std::string reserved16;        // 16: unused
  int32_t reserved17 = 0;        // 17: unused
  std::string fileTypes;         // 18: "|"-separated extensions (FTP listings); unused over HTTP
  std::string reserved19;        // 19-20: unused
  std::string reserved20;

  bool operator==(const DownloadParams&) const = default;
};
