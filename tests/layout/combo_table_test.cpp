#include "combos/combo_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>
#include "platform/gbk_literal.h"

namespace {

constexpr std::string_view kStartKey = "启动键："_gbk;

// Leading blanks of a caption and the run of blanks before "启动键：". GBK
// trail bytes are never 0x20, so counting bytes counts blanks.
struct Blanks {
  size_t leading = 0;
  size_t run = 0;
};
Blanks BlanksOf(std::string_view caption) {
  Blanks b;
  while (b.leading < caption.size() && caption[b.leading] == ' ') ++b.leading;
  size_t end = caption.find(kStartKey);
  size_t start = end;
  while (start > 0 && caption[start - 1] == ' ') --start;
  b.run = end - start;
  return b;
}

std::vector<ComboStep> Steps(std::initializer_list<ComboStep> steps) { return steps; }
ComboStep K(char vk) { return {ComboStepKind::Key, vk}; }
ComboStep W(int ms) { return {ComboStepKind::Wait, ms}; }
ComboStep CL() { return {ComboStepKind::Click, kComboClickLeft}; }
ComboStep CR() { return {ComboStepKind::Click, kComboClickRight}; }

TEST(ComboTable, HasThirtyEightRowsWithUniqueControls) {
  auto table = ComboOptionTable();
  ASSERT_EQ(table.size(), 38u);
  std::set<std::string_view> names;
  for (const ComboOption& o : table) {
    EXPECT_TRUE(names.insert(o.checkBox).second) << o.checkBox;
    EXPECT_TRUE(names.insert(o.captionLabel).second) << o.captionLabel;
    EXPECT_GE(o.hero, 1);
    EXPECT_LE(o.hero, 25);
  }
  EXPECT_EQ(ComboOptionRow(1), &table[0]);
  EXPECT_EQ(ComboOptionRow(38), &table[37]);
  EXPECT_EQ(ComboOptionRow(0), nullptr);
  EXPECT_EQ(ComboOptionRow(39), nullptr);
  EXPECT_EQ(FindComboOption("VN"), ComboOptionRow(30));
  EXPECT_EQ(FindComboOption("是否开启"_gbk), nullptr);  // the script switch is not an option
  EXPECT_EQ(FindComboOption(""), nullptr);
}

// Captions are shown as they are: the blanks line up the key column.
TEST(ComboTable, CaptionsAreByteExact) {
  struct Case {
    int row;
    std::string_view checkBox, label, caption;
  };
  const Case cases[] = {
      {1, "R闪F"_gbk, "标签EX15"_gbk, " R闪(F键闪现）             启动键：T"_gbk},
      {2, "R闪D"_gbk, "标签EX13"_gbk, " R闪(D键闪现）            启动键：T"_gbk},
      {3, "摸眼4"_gbk, "标签EX14"_gbk, "摸眼（4号眼位）           启动键：4"_gbk},
      {9, "流浪开启"_gbk, "标签EX10"_gbk, "（六级后）流浪全套连招        启动键：X"_gbk},
      {13, "机器人"_gbk, "标签EX7"_gbk, "全套QER                  启动键：1"_gbk},
      {25, "等级3"_gbk, "标签EX33"_gbk, "消耗WEQ（3级后） 启动键：2"_gbk},
      {30, "VN", "标签EX45"_gbk, "VN走A只需要鼠标动 启动键：W"_gbk},
      {38, "蛇女秒杀"_gbk, "标签EX53"_gbk, "RQEWEEE一套（6级）  启动键：2"_gbk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const ComboOption* o = ComboOptionRow(c.row);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->checkBox, c.checkBox);
    EXPECT_EQ(o->captionLabel, c.label);
    EXPECT_EQ(o->caption, c.caption);
  }
  // The texts are GBK: ASCII "(" and a full-width "）" side by side in row 1.
  EXPECT_EQ(ComboOptionRow(1)->caption.substr(0, 14), "\x20\x52\xC9\xC1\x28\x46\xBC\xFC\xC9\xC1\xCF\xD6\xA3\xA9");
}

// Every caption is: what the option does, in one word without blanks, a run
// of blanks that moves the key column towards where the other rows have it,
// then "启动键：" and the key the option is armed with. Only the first
// hero's two R闪 rows begin with a blank.
TEST(ComboTable, BlankRunsOfEveryCaption) {
  for (int row = 1; row <= 38; ++row) {
    SCOPED_TRACE(row);
    const ComboOption& o = *ComboOptionRow(row);
    Blanks b = BlanksOf(o.caption);
    const std::string tail = std::string(kStartKey) + static_cast<char>(o.hotkey);
    ASSERT_GT(o.caption.size(), b.leading + b.run + tail.size());
    EXPECT_EQ(o.caption.substr(o.caption.size() - tail.size()), tail) << "the caption names its hotkey last";
    EXPECT_EQ(b.leading, o.hero == 1 && o.caption.substr(b.leading).starts_with("R闪"_gbk) ? 1u : 0u);
    EXPECT_GE(b.run, 1u);
    const std::string_view what = o.caption.substr(b.leading, o.caption.size() - tail.size() - b.run - b.leading);
    EXPECT_FALSE(what.empty());
    EXPECT_EQ(what.find_first_of(" \t"), std::string_view::npos) << what;
  }
}

TEST(ComboTable, OptionsSharingAHotkey) {
  std::map<int, std::vector<std::string_view>> byKey;
  for (const ComboOption& o : ComboOptionTable()) byKey[o.hotkey].push_back(o.checkBox);
  const std::map<int, std::vector<std::string_view>> expected = {
      {49, {"连招"_gbk, "瑞文Q后摇"_gbk, "光速WEQ"_gbk, "阿卡丽"_gbk, "机器人"_gbk, "阿木木"_gbk, "亚索"_gbk}},
      {50, {"摸眼2"_gbk, "光速QA"_gbk, "小法"_gbk, "牛头"_gbk, "卡特"_gbk, "光速"_gbk, "秒杀"_gbk, "等级3"_gbk, "完整"_gbk, "火男秒杀"_gbk, "乌鸦秒杀"_gbk, "蛇女秒杀"_gbk}},
      {51, {"全套爆发"_gbk, "石头人"_gbk, "黑暗"_gbk, "一套"_gbk, "鳄鱼"_gbk, "远程"_gbk, "等级6"_gbk, "小人鱼"_gbk}},
      {52, {"摸眼4"_gbk, "武器"_gbk}},
      {84, {"R闪F"_gbk, "R闪D"_gbk}},
      {87, {"VN"}},
      {88, {"流浪开启"_gbk, "时光"_gbk, "消耗"_gbk, "火男消耗"_gbk, "乌鸦消耗"_gbk, "蛇女消耗"_gbk}},
  };
  EXPECT_EQ(byKey, expected);
  const size_t counts[] = {7, 12, 8, 2, 2, 1, 6};
  size_t i = 0;
  for (const auto& [key, names] : byKey) EXPECT_EQ(names.size(), counts[i++]) << key;
}

TEST(ComboTable, Sequences) {
  struct Case {
    std::string_view checkBox;
    std::vector<ComboStep> steps;
  };
  const Case cases[] = {
      {"R闪F"_gbk, Steps({K('R'), W(50), K('F')})},
      {"摸眼4"_gbk, Steps({K('W'), K('W'), K('W')})},
      {"摸眼2"_gbk, Steps({K('W'), K('W'), K('W')})},
      {"机器人"_gbk, Steps({K('Q'), W(100), K('E'), W(100), K('R'), W(100)})},
      {"石头人"_gbk, Steps({K('W'), W(10), K('R'), W(200), K('E'), W(10), K('Q')})},
      {"VN", Steps({W(200), CL(), W(200), K('A'), CR()})},
      {"完整"_gbk, Steps({K('W'), CL(), W(300), K('E'), CL(), W(100), K('Q'), CL(), W(300), K('R'), CL()})},
      {"火男秒杀"_gbk, Steps({K('W'), CL(), W(50), K('E'), CL(), W(50), K('Q'), CL(), K('R')})},
      {"乌鸦秒杀"_gbk, Steps({K('Q'), W(100), K('E'), W(200), K('R'), W(800), K('W')})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checkBox);
    const ComboOption* o = FindComboOption(c.checkBox);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(std::vector<ComboStep>(o->sequence.begin(), o->sequence.end()), c.steps);
  }
  // 全套爆发: 27 steps, the 1 in the middle is the item key, and it ends on R.
  const ComboOption& burst = *FindComboOption("全套爆发"_gbk);
  ASSERT_EQ(burst.sequence.size(), 27u);
  EXPECT_EQ(burst.sequence[6], K('1'));
  EXPECT_EQ(burst.sequence.back(), K('R'));
  EXPECT_EQ(FindComboOption("光速QA"_gbk)->sequence.size(), 19u);
  EXPECT_EQ(FindComboOption("蛇女秒杀"_gbk)->sequence.size(), 20u);
}

// Only the game's skill, attack, spell and item keys are pressed, so no combo
// presses the hotkeys 2, 3, 4, T or X; waits stay within 10-800 ms.
TEST(ComboTable, StepsStayWithinTheGameKeys) {
  const std::set<int> keys = {'Q', 'W', 'E', 'R', 'A', 'D', 'F', 'L', '1'};
  for (const ComboOption& o : ComboOptionTable()) {
    SCOPED_TRACE(o.checkBox);
    EXPECT_FALSE(o.sequence.empty());
    for (const ComboStep& s : o.sequence) {
      switch (s.kind) {
        case ComboStepKind::Key: EXPECT_TRUE(keys.count(s.value)) << s.value; break;
        case ComboStepKind::Wait:
          EXPECT_GE(s.value, 10);
          EXPECT_LE(s.value, 800);
          break;
        case ComboStepKind::Click:
          EXPECT_TRUE(s.value == kComboClickLeft || s.value == kComboClickRight);
          break;
      }
    }
  }
}

TEST(ComboTable, ThirtySevenEntries) {
  EXPECT_EQ(ComboEntryCount(), 37);
  std::map<int, std::vector<std::string_view>> byEntry;
  for (const ComboOption& o : ComboOptionTable()) byEntry[ComboEntryIndex(o)].push_back(o.checkBox);
  ASSERT_EQ(byEntry.size(), 37u);
  EXPECT_EQ(byEntry.begin()->first, 1);
  EXPECT_EQ(byEntry.rbegin()->first, 37);
  for (const auto& [entry, names] : byEntry) {
    if (names.size() > 1) {
      EXPECT_EQ(names, (std::vector<std::string_view>{"摸眼4"_gbk, "摸眼2"_gbk}));
    }
  }
  EXPECT_EQ(ComboEntryIndex(*FindComboOption("摸眼4"_gbk)), 3);
  EXPECT_EQ(ComboEntryIndex(*FindComboOption("连招"_gbk)), 4);
  ComboOption stranger = *ComboOptionRow(1);  // a copy is not a row of the table
  EXPECT_EQ(ComboEntryIndex(stranger), 0);
}

}  // namespace
