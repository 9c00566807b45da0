#include "combos/hero_table.h"

#include <cstdlib>
#include <iterator>
#include "platform/gbk_literal.h"

namespace {

// Option rows: check box, check box top, label top, and the label left where
// it differs from the hero's. The rows of all heroes share one area of the
// page, so only one hero's rows are ever shown at a time.
constexpr HeroOptionRow kHero01Rows[] = {
    {"R闪F"_gbk, 66, 66}, {"R闪D"_gbk, 93, 93}, {"摸眼4"_gbk, 118, 118}, {"摸眼2"_gbk, 144, 144}, {"连招"_gbk, 170, 170}};
constexpr HeroOptionRow kHero02Rows[] = {{"瑞文Q后摇"_gbk, 63, 63}, {"光速QA"_gbk, 93, 93}, {"全套爆发"_gbk, 120, 120}};
constexpr HeroOptionRow kHero03Rows[] = {{"流浪开启"_gbk, 96, 97}};
constexpr HeroOptionRow kHero04Rows[] = {{"光速WEQ"_gbk, 96, 96}};
constexpr HeroOptionRow kHero05Rows[] = {{"阿卡丽"_gbk, 88, 88}};
constexpr HeroOptionRow kHero06Rows[] = {{"小法"_gbk, 96, 96}};
constexpr HeroOptionRow kHero07Rows[] = {{"机器人"_gbk, 88, 88}};
constexpr HeroOptionRow kHero08Rows[] = {{"牛头"_gbk, 80, 80}};
constexpr HeroOptionRow kHero09Rows[] = {{"武器"_gbk, 96, 88}};
constexpr HeroOptionRow kHero10Rows[] = {{"石头人"_gbk, 101, 101}};
constexpr HeroOptionRow kHero11Rows[] = {{"卡特"_gbk, 104, 96}};
constexpr HeroOptionRow kHero12Rows[] = {{"黑暗"_gbk, 112, 112}};
constexpr HeroOptionRow kHero13Rows[] = {{"光速"_gbk, 80, 80}, {"一套"_gbk, 112, 112}};
constexpr HeroOptionRow kHero14Rows[] = {{"鳄鱼"_gbk, 96, 96}};
constexpr HeroOptionRow kHero15Rows[] = {{"秒杀"_gbk, 72, 72}, {"远程"_gbk, 120, 120}};
constexpr HeroOptionRow kHero16Rows[] = {{"时光"_gbk, 96, 96}};
constexpr HeroOptionRow kHero17Rows[] = {{"等级3"_gbk, 80, 80}, {"等级6"_gbk, 120, 120}};
constexpr HeroOptionRow kHero18Rows[] = {{"阿木木"_gbk, 96, 96}};
constexpr HeroOptionRow kHero19Rows[] = {{"小人鱼"_gbk, 120, 120}};
constexpr HeroOptionRow kHero20Rows[] = {{"亚索"_gbk, 112, 112}};
constexpr HeroOptionRow kHero21Rows[] = {{"VN", 96, 96}};
constexpr HeroOptionRow kHero22Rows[] = {{"消耗"_gbk, 80, 80}, {"完整"_gbk, 112, 112}};
constexpr HeroOptionRow kHero23Rows[] = {{"火男消耗"_gbk, 80, 80}, {"火男秒杀"_gbk, 112, 112, 200}};
constexpr HeroOptionRow kHero24Rows[] = {{"乌鸦消耗"_gbk, 80, 80}, {"乌鸦秒杀"_gbk, 112, 112}};
constexpr HeroOptionRow kHero25Rows[] = {{"蛇女消耗"_gbk, 80, 80}, {"蛇女秒杀"_gbk, 112, 112}};

// Hero 2's combos press L and 1 as ordinary keys; its page tells the player
// which game bindings they expect.
constexpr HeroExtraLabel kHero02Extra[] = {
    {"标签EX19"_gbk, 216, 152, 240, 40, "大笑设置为：L\r\n九头蛇放在1号位"_gbk},
};

// Index, title, picture, check box left, label left, rows, extra labels.
constexpr HeroEntry kHeroes[] = {
    {1, "盲僧"_gbk, HeroPicture(1), 456, 198, kHero01Rows, {}},
    {2, "放逐之刃"_gbk, HeroPicture(2), 464, 200, kHero02Rows, kHero02Extra},
    {3, "流浪法师"_gbk, HeroPicture(3), 456, 192, kHero03Rows, {}},
    {4, "影流之主"_gbk, HeroPicture(4), 464, 200, kHero04Rows, {}},
    {5, "暗影之拳"_gbk, HeroPicture(5), 464, 200, kHero05Rows, {}},
    {6, "邪恶小法师"_gbk, HeroPicture(6), 463, 200, kHero06Rows, {}},
    {7, "蒸汽机器人"_gbk, HeroPicture(7), 464, 200, kHero07Rows, {}},
    {8, "牛头酋长"_gbk, HeroPicture(8), 464, 200, kHero08Rows, {}},
    {9, "武器大师"_gbk, HeroPicture(9), 464, 200, kHero09Rows, {}},
    {10, "熔岩巨兽"_gbk, HeroPicture(10), 464, 200, kHero10Rows, {}},
    {11, "不祥之刃"_gbk, HeroPicture(11), 464, 200, kHero11Rows, {}},
    {12, "暗黑元首"_gbk, HeroPicture(12), 464, 200, kHero12Rows, {}},
    {13, "曙光女神"_gbk, HeroPicture(13), 464, 200, kHero13Rows, {}},
    {14, "荒漠屠夫"_gbk, HeroPicture(14), 464, 200, kHero14Rows, {}},
    {15, "诡术妖姬"_gbk, HeroPicture(15), 464, 200, kHero15Rows, {}},
    {16, "时光守护者"_gbk, HeroPicture(16), 464, 200, kHero16Rows, {}},
    {17, "圣锤之毅"_gbk, HeroPicture(17), 464, 200, kHero17Rows, {}},
    {18, "殇之木乃伊"_gbk, HeroPicture(18), 464, 200, kHero18Rows, {}},
    {19, "潮汐海灵"_gbk, HeroPicture(19), 464, 200, kHero19Rows, {}},
    {20, "疾风剑豪"_gbk, HeroPicture(20), 464, 200, kHero20Rows, {}},
    {21, "暗夜猎手"_gbk, HeroPicture(21), 464, 200, kHero21Rows, {}},
    {22, "沙漠皇帝"_gbk, HeroPicture(22), 464, 192, kHero22Rows, {}},
    {23, "复仇焰魂"_gbk, HeroPicture(23), 464, 192, kHero23Rows, {}},
    {24, "策士统领"_gbk, HeroPicture(24), 464, 192, kHero24Rows, {}},
    {25, "魔蛇之拥"_gbk, HeroPicture(25), 464, 192, kHero25Rows, {}},
};

static_assert(std::size(kHeroes) == kHeroCount);

}  // namespace

const ComboOption& HeroOptionRow::Option() const {
  const ComboOption* option = FindComboOption(checkBox);
  // The two tables are built together; a row without its combo is a build
  // mistake that the tests catch, never a state to run on.
  if (!option) std::abort();
  return *option;
}

std::span<const HeroEntry> HeroTable() { return kHeroes; }

const HeroEntry* HeroAt(int index) {
  if (index < 1 || index > kHeroCount) return nullptr;
  return &kHeroes[index - 1];
}

const HeroEntry* HeroOfCheckBox(std::string_view checkBox) {
  for (const HeroEntry& hero : kHeroes) {
    for (const HeroOptionRow& row : hero.rows) {
      if (row.checkBox == checkBox) return &hero;
    }
  }
  return nullptr;
}

std::vector<std::string_view> HeroEntry::Controls() const {
  std::vector<std::string_view> names;
  for (const HeroOptionRow& row : rows) {
    names.push_back(row.checkBox);
    names.push_back(row.Option().captionLabel);
  }
  for (const HeroExtraLabel& label : extraLabels) names.push_back(label.name);
  return names;
}
