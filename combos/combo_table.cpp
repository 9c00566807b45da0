#include "combos/combo_table.h"

#include <algorithm>
#include <iterator>
#include "platform/gbk_literal.h"

namespace {

// A letter or digit key's virtual-key code is its upper-case ASCII code.
constexpr ComboStep K(char key) { return {ComboStepKind::Key, key}; }
constexpr ComboStep Ms(int milliseconds) { return {ComboStepKind::Wait, milliseconds}; }
constexpr ComboStep kClickL = {ComboStepKind::Click, kComboClickLeft};
constexpr ComboStep kClickR = {ComboStepKind::Click, kComboClickRight};

// One sequence per row, named after the row that first plays it. Row 4
// (摸眼2) plays row 3's W W W, so both arm the same entry.
constexpr ComboStep kRow01[] = {K('R'), Ms(50), K('F')};
constexpr ComboStep kRow02[] = {K('R'), Ms(50), K('D')};
constexpr ComboStep kRow03[] = {K('W'), K('W'), K('W')};
constexpr ComboStep kRow05[] = {K('Q'), Ms(200), K('Q'), Ms(200), K('A'), Ms(300), K('E'), Ms(50),  K('A'), Ms(50),
                                K('E'), Ms(50),  K('R'), Ms(50),  K('Q'), Ms(200), K('Q'), Ms(200), K('A')};
constexpr ComboStep kRow06[] = {K('Q'), Ms(50), K('L'), Ms(50), K('Q'), Ms(50), K('L'),
                                Ms(50), K('Q'), Ms(50), K('L'), Ms(50), K('A')};
constexpr ComboStep kRow07[] = {K('Q'), Ms(80),  K('L'), Ms(200), K('A'), Ms(200), K('Q'), Ms(80),  K('L'), Ms(200),
                                K('A'), Ms(200), K('Q'), Ms(80),  K('L'), Ms(200), K('A'), Ms(200), K('A')};
constexpr ComboStep kRow08[] = {K('R'), Ms(100), K('E'), Ms(50), K('W'), Ms(50), K('1'), Ms(50), K('Q'),
                                Ms(50), K('A'),  Ms(50), K('L'), Ms(50), K('Q'), Ms(50), K('A'), Ms(50),
                                K('L'), Ms(50),  K('Q'), Ms(50), K('A'), Ms(50), K('L'), Ms(50), K('R')};
constexpr ComboStep kRow09[] = {K('R'), Ms(80), K('W'), Ms(80), K('Q'), Ms(80), K('E'), Ms(80), K('W'), Ms(80),
                                K('Q'), Ms(80), K('E'), Ms(80), K('W'), Ms(80), K('Q'), Ms(80), K('E')};
constexpr ComboStep kRow10[] = {K('W'), Ms(100), K('E'), Ms(50), K('Q')};
constexpr ComboStep kRow11[] = {K('Q'), Ms(50), K('R'), Ms(50), K('E'), Ms(50), K('A')};
constexpr ComboStep kRow12[] = {K('E'), Ms(100), K('Q'), Ms(100), K('W'), Ms(100), K('R')};
constexpr ComboStep kRow13[] = {K('Q'), Ms(100), K('E'), Ms(100), K('R'), Ms(100)};
constexpr ComboStep kRow14[] = {K('W'), Ms(100), K('Q'), Ms(100)};
constexpr ComboStep kRow15[] = {K('Q'), Ms(50), K('Q')};
constexpr ComboStep kRow16[] = {K('W'), Ms(10), K('R'), Ms(200), K('E'), Ms(10), K('Q')};
constexpr ComboStep kRow17[] = {K('Q'), Ms(50), K('E'), Ms(50), K('W')};
constexpr ComboStep kRow18[] = {K('E'), Ms(50), K('Q')};
constexpr ComboStep kRow19[] = {K('W'), Ms(50), K('E'), Ms(50), K('A'), Ms(50), K('Q')};
constexpr ComboStep kRow20[] = {K('R'), Ms(100), K('W'), Ms(50), K('E'), Ms(50), K('A'), Ms(50), K('Q')};
constexpr ComboStep kRow21[] = {K('E'), Ms(80), K('W'), Ms(50), K('Q')};
constexpr ComboStep kRow22[] = {K('Q'), Ms(50), K('R'), Ms(50), K('W'), Ms(200), K('E')};
constexpr ComboStep kRow23[] = {K('W'), Ms(200), K('E'), Ms(200), K('Q'), Ms(50), K('R')};
constexpr ComboStep kRow24[] = {K('Q'), Ms(50), K('W'), Ms(50), K('Q')};
constexpr ComboStep kRow25[] = {K('W'), Ms(100), K('E'), Ms(100), K('Q')};
constexpr ComboStep kRow26[] = {K('R'), Ms(100), K('W'), Ms(100), K('E'), Ms(100), K('Q')};
constexpr ComboStep kRow27[] = {K('E'), Ms(100), K('Q'), Ms(100), K('W')};
constexpr ComboStep kRow28[] = {K('W'), Ms(100), K('E'), Ms(100), K('Q')};
constexpr ComboStep kRow29[] = {K('E'), Ms(50), K('Q')};
constexpr ComboStep kRow30[] = {Ms(200), kClickL, Ms(200), K('A'), kClickR};
constexpr ComboStep kRow31[] = {K('W'), kClickL, Ms(300), K('Q'), kClickL};
constexpr ComboStep kRow32[] = {K('W'), kClickL, Ms(300), K('E'), kClickL, Ms(100),
                                K('Q'), kClickL, Ms(300), K('R'), kClickL};
constexpr ComboStep kRow33[] = {K('W'), kClickL, Ms(50), K('E'), kClickL, Ms(50), K('Q'), kClickL};
constexpr ComboStep kRow34[] = {K('W'), kClickL, Ms(50), K('E'), kClickL, Ms(50), K('Q'), kClickL, K('R')};
constexpr ComboStep kRow35[] = {K('Q'), Ms(100), K('E'), Ms(100), K('W')};
constexpr ComboStep kRow36[] = {K('Q'), Ms(100), K('E'), Ms(200), K('R'), Ms(800), K('W')};
constexpr ComboStep kRow37[] = {K('Q'), kClickL, Ms(400), K('E'), kClickL, Ms(800),
                                K('E'), kClickL, Ms(200), K('W'), kClickL};
constexpr ComboStep kRow38[] = {K('R'),  kClickL, Ms(300), K('Q'),  kClickL, Ms(150), K('E'),
                                kClickL, Ms(200), K('W'),  kClickL, Ms(200), K('E'),  kClickL,
                                Ms(200), K('E'),  kClickL, Ms(200), K('E'),  kClickL};

// Hero, check box, caption label, caption, hotkey, sequence. The caption's
// blanks line up the "启动键：" column on the player's screen and are kept as
// they were drawn, including the leading blank of rows 1 and 2.
constexpr ComboOption kComboOptions[] = {
    {1, "R闪F"_gbk, "标签EX15"_gbk, " R闪(F键闪现）             启动键：T"_gbk, 'T', kRow01},
    {1, "R闪D"_gbk, "标签EX13"_gbk, " R闪(D键闪现）            启动键：T"_gbk, 'T', kRow02},
    {1, "摸眼4"_gbk, "标签EX14"_gbk, "摸眼（4号眼位）           启动键：4"_gbk, '4', kRow03},
    {1, "摸眼2"_gbk, "标签EX12"_gbk, "摸眼（2号眼位）            启动键：2"_gbk, '2', kRow03},
    {1, "连招"_gbk, "标签EX11"_gbk, "连招QAEAERQA            启动键：1"_gbk, '1', kRow05},
    {2, "瑞文Q后摇"_gbk, "标签EX16"_gbk, "取消Q后摇                启动键：1"_gbk, '1', kRow06},
    {2, "光速QA"_gbk, "标签EX17"_gbk, "光速QA                     启动键：2"_gbk, '2', kRow07},
    {2, "全套爆发"_gbk, "标签EX18"_gbk, "全套爆发                   启动键：3"_gbk, '3', kRow08},
    {3, "流浪开启"_gbk, "标签EX10"_gbk, "（六级后）流浪全套连招        启动键：X"_gbk, 'X', kRow09},
    {4, "光速WEQ"_gbk, "标签EX20"_gbk, "光速WEQ                 启动键：1"_gbk, '1', kRow10},
    {5, "阿卡丽"_gbk, "标签EX21"_gbk, "光速QREA                 启动键：1"_gbk, '1', kRow11},
    {6, "小法"_gbk, "标签EX23"_gbk, "全套爆发EQWR          启动键：2"_gbk, '2', kRow12},
    {7, "机器人"_gbk, "标签EX7"_gbk, "全套QER                  启动键：1"_gbk, '1', kRow13},
    {8, "牛头"_gbk, "标签EX8"_gbk, "WQ二连                  启动键：2"_gbk, '2', kRow14},
    {9, "武器"_gbk, "标签EX9"_gbk, "Q跳眼                      启动键：4"_gbk, '4', kRow15},
    {10, "石头人"_gbk, "标签EX24"_gbk, "全套WREQ              启动键：3"_gbk, '3', kRow16},
    {11, "卡特"_gbk, "标签EX25"_gbk, "光速QEW                启动键：2"_gbk, '2', kRow17},
    {12, "黑暗"_gbk, "标签EX26"_gbk, "EQ二连                启动键：3"_gbk, '3', kRow18},
    {13, "光速"_gbk, "标签EX27"_gbk, "光速WEAQ            启动键：2"_gbk, '2', kRow19},
    {13, "一套"_gbk, "标签EX28"_gbk, "一套RWEAQ           启动键：3"_gbk, '3', kRow20},
    {14, "鳄鱼"_gbk, "标签EX29"_gbk, "一套EWQ               启动键：3"_gbk, '3', kRow21},
    {15, "秒杀"_gbk, "标签EX31"_gbk, "秒杀一套QRWE       启动键：2"_gbk, '2', kRow22},
    {15, "远程"_gbk, "标签EX30"_gbk, "远程一套WEQR       启动键：3"_gbk, '3', kRow23},
    {16, "时光"_gbk, "标签EX32"_gbk, "光速QWQ              启动键：X"_gbk, 'X', kRow24},
    {17, "等级3"_gbk, "标签EX33"_gbk, "消耗WEQ（3级后） 启动键：2"_gbk, '2', kRow25},
    {17, "等级6"_gbk, "标签EX34"_gbk, "一套RWEQ（6级后） 启动键：3"_gbk, '3', kRow26},
    {18, "阿木木"_gbk, "标签EX35"_gbk, "一套EQW                 启动键：1"_gbk, '1', kRow27},
    {19, "小人鱼"_gbk, "标签EX36"_gbk, "一套爆发                  启动键：3"_gbk, '3', kRow28},
    {20, "亚索"_gbk, "标签EX37"_gbk, "EQ二连                     启动键：1"_gbk, '1', kRow29},
    {21, "VN", "标签EX45"_gbk, "VN走A只需要鼠标动 启动键：W"_gbk, 'W', kRow30},
    {22, "消耗"_gbk, "标签EX46"_gbk, "WQ消耗（2级）         启动键：X"_gbk, 'X', kRow31},
    {22, "完整"_gbk, "标签EX47"_gbk, "WEQR秒杀（6级）      启动键：2"_gbk, '2', kRow32},
    {23, "火男消耗"_gbk, "标签EX48"_gbk, "WEQ消耗（3级）      启动键：X"_gbk, 'X', kRow33},
    {23, "火男秒杀"_gbk, "标签EX49"_gbk, "WEQR秒杀（6级）      启动键：2"_gbk, '2', kRow34},
    {24, "乌鸦消耗"_gbk, "标签EX50"_gbk, "QEW消耗（3级）      启动键：X"_gbk, 'X', kRow35},
    {24, "乌鸦秒杀"_gbk, "标签EX51"_gbk, "QERW一套（6级）      启动键：2"_gbk, '2', kRow36},
    {25, "蛇女消耗"_gbk, "标签EX52"_gbk, "QEEW消耗（3级）      启动键：X"_gbk, 'X', kRow37},
    {25, "蛇女秒杀"_gbk, "标签EX53"_gbk, "RQEWEEE一套（6级）  启动键：2"_gbk, '2', kRow38},
};

bool FirstRowOfItsSequence(const ComboOption* row) {
  return std::none_of(std::begin(kComboOptions), row,
                      [&](const ComboOption& earlier) { return earlier.sequence.data() == row->sequence.data(); });
}

}  // namespace

std::span<const ComboOption> ComboOptionTable() { return kComboOptions; }

const ComboOption* ComboOptionRow(int row) {
  if (row < 1 || row > static_cast<int>(std::size(kComboOptions))) return nullptr;
  return &kComboOptions[row - 1];
}

const ComboOption* FindComboOption(std::string_view checkBox) {
  for (const ComboOption& option : kComboOptions) {
    if (option.checkBox == checkBox) return &option;
  }
  return nullptr;
}

int ComboEntryIndex(const ComboOption& option) {
  if (&option < std::begin(kComboOptions) || &option >= std::end(kComboOptions)) return 0;
  // Rows that play one and the same sequence object share its entry; the
  // entry is numbered where that sequence first appears.
  int entry = 0;
  for (const ComboOption& row : kComboOptions) {
    if (!FirstRowOfItsSequence(&row)) continue;
    ++entry;
    if (row.sequence.data() == option.sequence.data()) return entry;
  }
  return 0;
}

int ComboEntryCount() {
  return static_cast<int>(std::count_if(std::begin(kComboOptions), std::end(kComboOptions),
                                        [](const ComboOption& row) { return FirstRowOfItsSequence(&row); }));
}

std::span<const ComboStep> ComboEntrySequence(int entry) {
  int seen = 0;
  for (const ComboOption& row : kComboOptions) {
    if (FirstRowOfItsSequence(&row) && ++seen == entry) return row.sequence;
  }
  return {};
}
