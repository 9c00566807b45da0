// The custom-combo page's controls: the start line and the editor on the
// left; on the right four add-line rows (start key, skill key, mouse button,
// delay), each a label, a box, a label and an add button; under them the
// delete, load and save buttons and the run switch, and a notice; and the
// file dialog of the load and save buttons. Names are written here only.
#pragma once
#include <array>
#include <vector>

#include "platform/gbk_literal.h"
#include "platform/kit/control_name.h"
#include "script/script_file.h"

namespace script_page {
inline constexpr kit::Name<kit::Label> kTitle{"标签EX54"_gbk};
inline constexpr kit::Name<kit::Editbox> kStartLine{"按键"_gbk};
inline constexpr kit::Name<kit::Editbox> kEditor{"编辑框_脚本编辑区"_gbk};
inline constexpr kit::Name<kit::Editbox> kStartKeyBox{"编辑框EX2"_gbk};
inline constexpr kit::Name<kit::Editbox> kSkillKeyBox{"编辑框EX3"_gbk};
inline constexpr kit::Name<kit::Editbox> kMouseBox{"编辑框EX5"_gbk};
inline constexpr kit::Name<kit::Editbox> kDelayBox{"编辑框EX4"_gbk};
// Each add-line row's label before its box and its label after it.
inline constexpr kit::Name<kit::Label> kRowLabels[kAddLineRowCount][2] = {
    {{"标签EX55"_gbk}, {"标签EX56"_gbk}},
    {{"标签EX57"_gbk}, {"标签EX58"_gbk}},
    {{"标签EX59"_gbk}, {"标签EX60"_gbk}},
    {{"标签EX61"_gbk}, {"标签EX62"_gbk}},
};
inline constexpr kit::Name<kit::Button> kAddButtons[kAddLineRowCount] = {
    {"按钮EX8"_gbk}, {"按钮EX9"_gbk}, {"按钮EX10"_gbk}, {"按钮EX11"_gbk}};
inline constexpr kit::Name<kit::Button> kDeleteLast{"按钮EX14"_gbk};
inline constexpr kit::Name<kit::Button> kLoad{"按钮EX13"_gbk};
inline constexpr kit::Name<kit::Button> kSave{"按钮EX12"_gbk};
inline constexpr kit::Name<kit::Choicebox> kRunSwitch{"是否开启"_gbk};
inline constexpr kit::Name<kit::Label> kNotice{"标签EX63"_gbk};
inline constexpr kit::Name<kit::FileDialog> kDialog{"通用对话框_脚本"_gbk};
}  // namespace script_page

struct ScriptPage {
  // One add-line row: its button, the box it reads and the box it writes
  // (the start line for the first row, the editor for the others).
  struct AddLine {
    kit::Button& button;
    kit::Editbox& source;
    kit::Editbox& target;
  };

  kit::Editbox& startLine;
  kit::Editbox& editor;
  kit::Editbox& startKeyBox;
  kit::Editbox& skillKeyBox;
  std::array<AddLine, kAddLineRowCount> addLines;  // in the order of AddLineRowIndex
  kit::Button& deleteLast;
  kit::Button& load;
  kit::Button& save;
  kit::Choicebox& runSwitch;
  kit::FileDialog& dialog;

  template <typename W>
  static ScriptPage In(const W& window) {
    using namespace script_page;
    kit::Editbox& startLine = kit::Bind(window, kStartLine);
    kit::Editbox& editor = kit::Bind(window, kEditor);
    kit::Editbox& startKeyBox = kit::Bind(window, kStartKeyBox);
    kit::Editbox& skillKeyBox = kit::Bind(window, kSkillKeyBox);
    return {startLine,
            editor,
            startKeyBox,
            skillKeyBox,
            {{{kit::Bind(window, kAddButtons[kStartLineRow]), startKeyBox, startLine},
              {kit::Bind(window, kAddButtons[kKeyLineRow]), skillKeyBox, editor},
              {kit::Bind(window, kAddButtons[kMouseLineRow]), kit::Bind(window, kMouseBox), editor},
              {kit::Bind(window, kAddButtons[kDelayLineRow]), kit::Bind(window, kDelayBox), editor}}},
            kit::Bind(window, kDeleteLast),
            kit::Bind(window, kLoad),
            kit::Bind(window, kSave),
            kit::Bind(window, kRunSwitch),
            kit::Bind(window, kDialog)};
  }
};

// The page's rows, hidden, and its file dialog, which offers Lua scripts
// only and first proposes "我的脚本"; its kind and title are set before
// each use.
void AddScriptPageRows(std::vector<kit::ControlSpec>& rows);
