// What bench_combos and its reference player, bench_plain_player, agree on.
#pragma once

// Set by the player once it watches its hotkey.
inline constexpr wchar_t kPlainPlayerReadyEvent[] = L"KeldraBenchPlainPlayerReady";
// How long it watches before it gives up.
inline constexpr int kPlainPlayerWatchMs = 15000;
