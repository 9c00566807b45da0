// The map downloads' rules: the records' defaults and what each download
// writes into them, the addresses and paths, the speed line, the progress
// and how the end of a task is judged and told.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "skins/download_display.h"
#include "skins/download_records.h"
#include "skins/download_window_layout.h"
#include "skins/skin_tables.h"
#include "platform/gbk_literal.h"

namespace {

TEST(DownloadRecords, StartWithTheDefaultsAllFiveAlike) {
  DownloadParams p = DefaultDownloadParams();
  EXPECT_EQ(p.taskKind, 1);
  EXPECT_EQ(p.address, "");
  EXPECT_EQ(p.localFile, "");
  EXPECT_EQ(p.ftpUser, "anonymous");
  // An e-mail-shaped build setting of 17 characters.
  EXPECT_EQ(p.ftpPassword.size(), 17u);
  EXPECT_NE(p.ftpPassword.find('@'), std::string::npos);
  EXPECT_EQ(p.connections, 1);
  EXPECT_EQ(p.speedLimit, 0);
  EXPECT_EQ(p.connectTimeoutMs, 20000);
  EXPECT_EQ(p.sendTimeoutMs, 20000);
  EXPECT_EQ(p.receiveTimeoutMs, 20000);
  EXPECT_EQ(p.stopWaitMs, 1000);
  EXPECT_EQ(p.receiveChunk, 20480);
  EXPECT_EQ(p.reserved13, 1024);
  EXPECT_EQ(p.reserved14, 0);
  EXPECT_EQ(p.notifier, nullptr);
  EXPECT_EQ(p.reserved16, "");
  EXPECT_EQ(p.reserved17, 1);
  EXPECT_EQ(p.fileTypes, ".exe|.rar|.zip|.gif|.jpg|.mp3|.rm");
  EXPECT_EQ(p.fileTypes.size(), 33u);
  EXPECT_EQ(p.reserved19, "");
  EXPECT_EQ(p.reserved20, "");
}

int32_t SomeNotifier(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

TEST(DownloadRecords, EachDownloadWritesItsMembersAndLeavesTheOthers) {
  DownloadParams p = DefaultDownloadParams();
  p.speedLimit = 77;  // a member no download writes keeps whatever it holds
  p.reserved14 = 14;
  const DownloadParams before = p;
  for (int round = 0; round < 2; ++round) {
    SetMapDownload(p, "http://h/城市之风.zip"_gbk, "C:\\LOL\\Game\\城市之风.zip"_gbk, SomeNotifier);
    EXPECT_EQ(p.taskKind, 4096);
    EXPECT_EQ(p.address, "http://h/城市之风.zip"_gbk);
    EXPECT_EQ(p.localFile, "C:\\LOL\\Game\\城市之风.zip"_gbk);
    EXPECT_EQ(p.connections, 5);
    EXPECT_EQ(p.connectTimeoutMs, 5000);
    EXPECT_EQ(p.sendTimeoutMs, 5000);
    EXPECT_EQ(p.receiveTimeoutMs, 10000);
    EXPECT_EQ(p.stopWaitMs, 1000);
    EXPECT_EQ(p.receiveChunk, 10240);
    EXPECT_EQ(p.notifier, SomeNotifier);
    EXPECT_EQ(p.ftpUser, before.ftpUser);
    EXPECT_EQ(p.ftpPassword, before.ftpPassword);
    EXPECT_EQ(p.speedLimit, 77);
    EXPECT_EQ(p.reserved13, before.reserved13);
    EXPECT_EQ(p.reserved14, 14);
    EXPECT_EQ(p.reserved17, before.reserved17);
    EXPECT_EQ(p.fileTypes, before.fileTypes);
  }
}

TEST(DownloadRecords, AddressesAndPathsAreBuiltFromTheServerTheFolderAndTheFile) {
  const std::string saved(MapServerAddress());
  EXPECT_EQ(saved.rfind("http://", 0), 0u);
  EXPECT_EQ(saved.back(), '/');
  SetMapServerAddress("  http://maps.example:81/");
  EXPECT_EQ(MapAddress(*MapSkinAt(3)), "http://maps.example:81/冰雪时节.zip"_gbk);
  SetMapServerAddress(saved);
  // The folder as the registry holds it: a trailing backslash doubles.
  EXPECT_EQ(MapLocalFile("D:\\LOL", *MapSkinAt(1)), "D:\\LOL\\Game\\城市之风.zip"_gbk);
  EXPECT_EQ(MapLocalFile("D:\\LOL\\", *MapSkinAt(4)), "D:\\LOL\\\\Game\\沙滩地图.zip"_gbk);
  EXPECT_EQ(MapLocalFile("", *MapSkinAt(5)), "\\Game\\夜间沙滩.zip"_gbk);
  EXPECT_EQ(ClientZipsPath("D:\\LOL"), "D:\\LOL\\Game\\ClientZips.txt");
}

TEST(DownloadDisplay, TheSpeedLineShowsTheFirstFourCharactersOfTheTicksKilobytes) {
  struct Case {
    int64_t bytes;
    const char* number;
  } cases[] = {
      {0, "0"}, {512, "0.5"}, {1280, "1.25"}, {12544, "12.2"}, {2000000, "1953"},
      {1024, "1"}, {102400, "100"}, {10240000, "1000"}, {1024000000, "1000"}, {10240000000000000, "1e+1"}, {1, "0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpeedCaption(c.bytes), std::string("速度："_gbk) + c.number + "kb/秒"_gbk) << c.bytes;
  }
}

TEST(DownloadDisplay, ProgressRoundsHalvesUpAndIsZeroWithoutATotal) {
  struct Case {
    int64_t done;
    double total;
    int percent;
  } cases[] = {
      {0, 0, 0}, {500, 0, 0}, {500, -1, 0},
      {0, 1000, 0}, {500, 1000, 50}, {2, 3, 67}, {1, 3, 33}, {1000, 1000, 100},
      {5, 1000, 1},    // 0.5 goes up
      {4, 1000, 0},    // 0.4 goes down
      {995, 1000, 100},
      {1, 200, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

TEST(DownloadDisplay, OnlyACompleteTaskWithExactlyItsOwnAnnouncedBytesIsInstalled) {
  struct Case {
    int32_t outcome;
    int64_t received;
    double total;
    bool announced;  // by this task
    DownloadEnd end;
  } cases[] = {
      {kDownloadComplete, 1000, 1000, true, DownloadEnd::kInstalled},
      {kDownloadComplete, 0, 0, true, DownloadEnd::kInstalled},  // an empty archive, announced and received
      {kDownloadComplete, 999, 1000, true, DownloadEnd::kFailed},
      {kDownloadComplete, 1001, 1000, true, DownloadEnd::kFailed},
      {kDownloadComplete, 0, 0, false, DownloadEnd::kFailed},        // never announced
      {kDownloadComplete, 1000, 1000, false, DownloadEnd::kFailed},  // an earlier task's total
      {kDownloadCutShort, 1000, 1000, true, DownloadEnd::kFailed},
      {kDownloadTooSlow, 10, 1000, true, DownloadEnd::kFailed},
      {kDownloadTooLarge, 0, 0, false, DownloadEnd::kFailed},
      {404, 0, 0, false, DownloadEnd::kFailed},
      {kDownloadStopped, 10, 1000, true, DownloadEnd::kStopped},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JudgeDownloadEnd(c.outcome, c.received, c.total, c.announced), c.end)
        << c.outcome << " " << c.received << " " << c.announced;
  }
}

TEST(DownloadDisplay, EveryFailureHasItsOwnPlainReason) {
  std::set<std::string> texts;
  const auto outcomes = {kDownloadUnreachable, kDownloadTimedOut, kDownloadCutShort, kDownloadTooLong,
                         kDownloadBadRange, kDownloadBadResponse, kDownloadTooManyRedirects, kDownloadFileError,
                         kDownloadBadAddress, kDownloadTooLarge, kDownloadTooSlow, kDownloadComplete};
  for (int32_t outcome : outcomes) texts.insert(DownloadFailureText(outcome));
  texts.insert(DownloadFailureText(404));
  texts.insert(DownloadFailureText(503));
  texts.insert(DownloadNotStartedText());
  for (const std::string& text : texts) {
    EXPECT_EQ(text.rfind("下载失败："_gbk, 0), 0u) << text;
    EXPECT_NE(text.find("没有改动"_gbk), std::string::npos) << text;
    EXPECT_EQ(text.find("成功"_gbk), std::string::npos) << text;
  }
  EXPECT_EQ(texts.size(), outcomes.size() + 3);
  EXPECT_NE(DownloadFailureText(404).find("404"), std::string::npos);
  // The bounds the player runs into are the program's own.
  EXPECT_NE(DownloadFailureText(kDownloadTooLarge).find(std::to_string(kDownloadMaxBytes >> 20) + " MB"),
            std::string::npos);
  EXPECT_NE(DownloadFailureText(kDownloadTooSlow).find(std::to_string(kDownloadProgressWindowMs / 1000)),
            std::string::npos);
}

const FileProblem kProblems[] = {FileProblem::kFolderMissing, FileProblem::kReadOnly, FileProblem::kInUse,
                                 FileProblem::kOther};

TEST(DownloadDisplay, AnArchiveThatCameButCouldNotBeListedIsNoSuccessAndSaysWhy) {
  std::set<std::string> texts;
  for (FileProblem problem : kProblems) {
    const std::string text = ListNotWrittenText(problem);
    EXPECT_EQ(text.rfind("修改失败："_gbk, 0), 0u) << text;
    EXPECT_EQ(text.find("成功"_gbk), std::string::npos) << text;
    EXPECT_NE(text.find("ClientZips.txt"), std::string::npos) << text;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), std::size(kProblems));
  EXPECT_NE(ListNotWrittenText(FileProblem::kReadOnly).find("只读"_gbk), std::string::npos);
}

TEST(DownloadDisplay, TheRestoreSucceedsOnlyWhenTheListIsWrittenAndNoArchiveIsLeft) {
  EXPECT_EQ(RestoreMessage(FileProblem::kNone, {}), "还原成功！"_gbk);
  const std::string_view city = MapSkinAt(1)->fileName, ice = MapSkinAt(3)->fileName;
  struct Case {
    FileProblem list;
    std::vector<ArchiveLeft> left;
  };
  const std::vector<Case> cases = {
      {FileProblem::kReadOnly, {}},
      {FileProblem::kFolderMissing, {}},
      {FileProblem::kNone, {{city, FileProblem::kInUse}}},
      {FileProblem::kNone, {{city, FileProblem::kReadOnly}, {ice, FileProblem::kOther}}},
      {FileProblem::kInUse, {{ice, FileProblem::kInUse}}},
  };
  std::set<std::string> texts;
  for (const Case& c : cases) {
    const std::string text = RestoreMessage(c.list, c.left);
    EXPECT_EQ(text.rfind("还原失败："_gbk, 0), 0u) << text;
    EXPECT_EQ(text.find("成功"_gbk), std::string::npos) << text;
    // The list is named when it was not written, and every archive left.
    EXPECT_EQ(text.find("ClientZips.txt") != std::string::npos, c.list != FileProblem::kNone) << text;
    for (const MapSkinEntry& map : MapSkinTable()) {
      const bool named = text.find(map.fileName) != std::string::npos;
      const bool left =
          std::any_of(c.left.begin(), c.left.end(), [&](const ArchiveLeft& a) { return a.fileName == map.fileName; });
      EXPECT_EQ(named, left) << text;
    }
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), cases.size());
}

TEST(DownloadWindowLayout, FiveWindowsOfOneLayoutWithTheSpeedLineMovedInRowsThreeAndFour) {
  for (int row = 1; row <= kMapSkinCount; ++row) {
    kit::WindowSpec w = DownloadWindowLayout(row);
    EXPECT_EQ(w.title, "下载中...."_gbk);
    EXPECT_EQ(w.x, 50);
    EXPECT_EQ(w.y, 50);
    EXPECT_EQ(w.w, 368);
    EXPECT_EQ(w.h, 96);
    ASSERT_EQ(w.controls.size(), 3u);
    const kit::ControlSpec& speed = w.controls[0];
    EXPECT_EQ(speed.name, "标签EX1"_gbk);
    EXPECT_EQ(speed.kind, kit::Kind::Label);
    EXPECT_EQ(speed.x, row == 3 ? 250 : row == 4 ? 256 : 248);
    EXPECT_EQ(speed.text, "kb/秒"_gbk);
    EXPECT_EQ(w.controls[1].name, "进度条EX1"_gbk);
    EXPECT_EQ(w.controls[1].kind, kit::Kind::Progressbar);
    EXPECT_EQ(w.controls[1].w, 350);
    EXPECT_EQ(w.controls[2].name, "时钟"_gbk);
    EXPECT_EQ(w.controls[2].kind, kit::Kind::Timer);
    EXPECT_EQ(w.controls[2].period, 100);
  }
}

}  // namespace
