// COM start-up of the calling thread. Every user pairs one ComInit with one
// ComUninit on the same thread, so a thread on which COM was already started
// (the UI thread) is left as it was.
#pragma once

// CoInitialize: an apartment-threaded start on the calling thread. Its result
// is not looked at: a thread already in an apartment just counts one more use.
void ComInit();
// CoUninitialize, matching one ComInit of this thread.
void ComUninit();
// How many ComInit calls of the calling thread are not yet matched by a
// ComUninit (kept by this seam, so that tests can check the balance).
int ComInitDepth();
