#include "script/script_page_layout.h"
#include "platform/gbk_literal.h"

void AddScriptPageRows(std::vector<kit::ControlSpec>& rows) {
  using namespace script_page;
  using kit::Row;
  constexpr uint32_t kPage = kit::kHidden;
  rows.insert(rows.end(), {
      Row(kTitle, 48, 60, 152, 22, "自定义连招编辑窗口"_gbk, kPage),
      Row(kStartLine, 48, 86, 152, 24, "", kPage),
      Row(kEditor, 48, 116, 152, 240, "", kPage | kit::kMultiline),
  });
  // The four add-line rows: the box's initial text, whether a key pressed
  // in it names itself, and the two labels' texts.
  struct AddLineLayout {
    kit::Name<kit::Editbox> box;
    const char* boxText;
    uint32_t boxFlags;
    const char* before;
    const char* after;
  };
  const AddLineLayout lines[kAddLineRowCount] = {
      {kStartKeyBox, "空格键"_gbk, kit::kKeyCapture, "启动热键"_gbk, "连招启动键"_gbk},
      {kSkillKeyBox, "Q", kit::kKeyCapture, "技能热键"_gbk, "技能释放键"_gbk},
      {kMouseBox, "左键"_gbk, 0, "鼠标点击"_gbk, "鼠标点击键"_gbk},
      {kDelayBox, "100", 0, "按键延迟"_gbk, "ms 1秒=1000ms"_gbk},
  };
  constexpr int kRowTop[kAddLineRowCount] = {64, 98, 132, 166};
  for (size_t i = 0; i < kAddLineRowCount; ++i) {
    const int top = kRowTop[i];
    rows.insert(rows.end(), {
        Row(kRowLabels[i][0], 216, top + 4, 64, 22, lines[i].before, kPage),
        Row(lines[i].box, 284, top, 88, 26, lines[i].boxText, kPage | lines[i].boxFlags),
        Row(kRowLabels[i][1], 380, top + 4, 104, 22, lines[i].after, kPage),
        Row(kAddButtons[i], 492, top, 80, 26, "加入代码"_gbk, kPage),
    });
  }
  rows.insert(rows.end(), {
      Row(kDeleteLast, 216, 206, 104, 28, "删除最后一条"_gbk, kPage),
      Row(kLoad, 328, 206, 80, 28, "读取连招"_gbk, kPage),
      Row(kSave, 416, 206, 80, 28, "保存连招"_gbk, kPage),
      Row(kRunSwitch, 504, 206, 96, 28, "是否开启"_gbk, kPage),
      Row(kNotice, 216, 244, 328, 104,
          "使用说明：\r\n"_gbk
          "1.在启动热键框按下一个键,点加入代码写入启动行；\r\n"_gbk
          "2.用下面三行加入按键、鼠标点击和延时代码；\r\n"_gbk
          "3.勾选是否开启,按启动热键即可运行连招。\r\n"_gbk
          "连招可保存为lua文件,下次读取后继续使用。"_gbk,
          kPage),
  });
  kit::ControlSpec dialog = Row(kDialog);
  dialog.filter = "*.lua";
  dialog.defaultExt = "lua";
  dialog.fileName = "我的脚本"_gbk;
  rows.push_back(dialog);
}
