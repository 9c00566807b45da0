// The common file dialog: proposed name, default extension, the path chosen
// proposed again, and cancelling. The dialog is answered from another thread
// as the player would: typing a name and pressing a button.
#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>

#include <thread>

#include "platform/gbk.h"
#include "platform/kit/kit.h"
#include "tests/kit/kit_test_support.h"
#include "platform/gbk_literal.h"

using kit::ControlSpec;
using kit::Kind;
using namespace kittest;

namespace {

BOOL CALLBACK FindNameBox(HWND hwnd, LPARAM param) {
  wchar_t cls[16] = {};
  GetClassNameW(hwnd, cls, 16);
  int id = GetDlgCtrlID(hwnd);
  if (_wcsicmp(cls, L"Edit") == 0 && (id == cmb13 || id == edt1)) {
    *reinterpret_cast<HWND*>(param) = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The file name box: an edit inside the name combo (cmb13), or edt1.
HWND NameBox(HWND dialog) {
  HWND found = nullptr;
  EnumChildWindows(dialog, FindNameBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

struct Seen {
  std::wstring proposed;
  std::wstring fileType;
};

// Waits for the dialog titled `title`, notes what it proposes, types `name`
// (when given) and presses `button`.
std::thread AnswerDialog(const wchar_t* title, std::wstring name, int button, Seen& seen) {
  return std::thread([=, &seen] {
    HWND dialog = WaitForWindow(L"#32770", title, 20000);
    if (!dialog) return;
    Sleep(300);  // let it fill its boxes
    HWND box = NameBox(dialog);
    if (box) seen.proposed = TextOf(box);
    HWND types = GetDlgItem(dialog, cmb1);
    if (types) {
      wchar_t type[64] = {};
      if (SendMessageW(types, CB_GETLBTEXTLEN, 0, 0) < 63) SendMessageW(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(type));
      seen.fileType = type;
    }
    if (box && !name.empty()) SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
  });
}

TEST(KitFileDialog, SaveThenOpenProposesTheChosenPath) {
  ControlSpec layout{Kind::FileDialog, "通用对话框_脚本"_gbk};
  layout.filter = "*.lua";
  layout.defaultExt = "lua";
  layout.fileName = "我的脚本"_gbk;
  kit::Window* window = ShowWindowFromSpec(MakeSpec({layout}));
  ASSERT_NE(window, nullptr);
  auto& dialog = window->Get<kit::FileDialog>("通用对话框_脚本"_gbk);

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + L"kit_dialog_" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(folder.c_str(), nullptr);
  std::wstring chosen = folder + L"\\脚本一";

  dialog.kind = kit::FileDialog::kSave;
  dialog.title = "保存你的脚本"_gbk;
  Seen first;
  std::thread answer = AnswerDialog(L"保存你的脚本", chosen, IDOK, first);
  bool saved = dialog.Open();
  answer.join();
  EXPECT_TRUE(saved);
  EXPECT_EQ(first.proposed, L"我的脚本");
  EXPECT_EQ(first.fileType, L"*.lua");
  EXPECT_EQ(dialog.fileName, WideToGbk(chosen + L".lua"));  // the extension added

  // The open dialog needs an existing file; it proposes the path just chosen.
  std::wstring file = chosen + L".lua";
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(h);
  dialog.kind = kit::FileDialog::kOpen;
  dialog.title = "请选择你的脚本文件"_gbk;
  Seen second;
  answer = AnswerDialog(L"请选择你的脚本文件", L"", IDOK, second);
  bool opened = dialog.Open();
  answer.join();
  EXPECT_TRUE(opened);
  EXPECT_EQ(GbkToWide(dialog.fileName), file);
  EXPECT_NE(second.proposed.find(L"脚本一.lua"), std::wstring::npos);

  // Cancelling gives false and keeps the name.
  Seen third;
  answer = AnswerDialog(L"请选择你的脚本文件", L"", IDCANCEL, third);
  EXPECT_FALSE(dialog.Open());
  answer.join();
  EXPECT_EQ(GbkToWide(dialog.fileName), file);

  DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());
  Destroy(window);
}

}  // namespace
