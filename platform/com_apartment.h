// COM start-up of the calling thread. Every user pairs one ComInit with one
// ComUninit on the same thread, handing back what ComInit gave, so a thread's
// apartment is left as it was found: a thread on which COM was already
// started (the UI thread) keeps it, and so does a thread that entered the
// multithreaded apartment, where the apartment-threaded start is refused.
#pragma once

// CoInitialize: an apartment-threaded start on the calling thread. True when
// the start took (S_OK, or S_FALSE when the thread was already in that
// apartment: one more use counted); false when it was refused, above all
// because the thread is in the multithreaded apartment. [[nodiscard]]: the
// answer says whether ComUninit has anything to undo.
[[nodiscard]] bool ComInit();
// Undoes one ComInit of this thread: CoUninitialize when `started`, the value
// that ComInit gave; nothing for a start that was refused, since
// CoUninitialize would end a use that belongs to someone else.
void ComUninit(bool started);
// How many ComInit calls of the calling thread are not yet matched by a
// ComUninit, refused ones included (kept by this seam, so that tests can
// check the balance).
int ComInitDepth();
