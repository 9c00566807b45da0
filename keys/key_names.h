// The program's names of keys: what the key boxes show for a pressed key and
// what the script's start hotkey is read back from. 51 keys have a name.
#pragma once
#include <string>
#include <string_view>

// The key's name (GBK), or the empty text for a key without one.
std::string KeyName(int virtualKey);

// The virtual key a name stands for, or 0. Letters and function keys match in
// either case, "Home"/"End" in any mix of cases, digits and "空格键" only as
// written; nothing is trimmed.
int KeyNameToVirtualKey(std::string_view name);
