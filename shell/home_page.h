// The home page: two pictures shown in turn by 时钟1 and a line that
// scrolls leftwards through its frame by 时钟2. Both timers are started by
// the main window's start-up and tick for the life of the window, whichever
// page is shown.
#pragma once
#include "shell/home_page_layout.h"

// Binds the two timers; once, at start-up, before they are given a period.
void BindHomePage(const HomePage& page);
// 时钟1: HomePicture1, a 2.5 s wait in which other events go on, then
// HomePicture2; the next tick comes 2.5 s later, so each picture shows 2.5 s.
// The wait ends early when the window goes, and then nothing follows it.
void OnHomePictureTimerTick(const HomePage& page);
// 时钟2: the line one pixel further left, back at 300 once it has left the frame.
void OnMarqueeTimerTick(const HomePage& page);
