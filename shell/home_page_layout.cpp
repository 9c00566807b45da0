#include "shell/home_page_layout.h"

#include <string>

#include "shell/web_pages.h"
#include "platform/gbk_literal.h"

namespace {

// Each line of the welcome text is followed by an empty line.
std::string WelcomeText() {
  const std::string lines[] = {
      "欢迎使用Keldra"_gbk,
      "版本每次更新都会发布在博客"_gbk,
      "博客:"_gbk + std::string(BlogAddress),
      "W7 W8 W10 请用管理员运行"_gbk,
      "使用连招时请将鼠标放在敌人身上"_gbk,
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n\r\n";
  text.resize(text.size() - 2);  // the last line's empty line is the text's final CR LF
  return text;
}

}  // namespace

void AddHomePageRows(std::vector<kit::ControlSpec>& rows, std::string_view frame) {
  using namespace home_page;
  using kit::Row;
  rows.insert(rows.end(), {
      // Starts at the frame's right part and runs leftwards through it.
      Row(kScrollingLine, 530, 253, 760, 26,
          "Keldra,美化功能只是修改游戏图片文件,英雄连招只是释放急需手速的连招,并不是外挂脚本,所以并不会导致任何封号问题。"_gbk,
          0, frame),
      Row(kPicture, 64, 95, 184, 220),
      Row(kWelcome, 248, 104, 328, 192, WelcomeText()),
      Row(kPictureTimer),
      Row(kScrollTimer),
  });
}
