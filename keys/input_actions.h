// What combos and scripts do to the system's input, behind one small
// interface: the program's side (system_input.cpp) presses keys through
// keybd_event or SendInput and clicks through mouse_event; a test plays the
// same calls into a recorder and compares them as a list of events.
#pragma once

class InputActions {
 public:
  // One press through keybd_event: key down, 50 ms, key up, 50 ms; the
  // extended-key flag as the key's kind gives it.
  virtual void PressKey(int virtualKey) = 0;
  // The same press through SendInput.
  virtual void SendKeyPress(int virtualKey) = 0;
  // One click at the cursor (1 left, 2 right); the cursor stays where it was.
  virtual void Click(int kind) = 0;
  // A plain sleep of the playing thread; below 0 counts as 0.
  virtual void Sleep(int milliseconds) = 0;

 protected:
  ~InputActions() = default;
};
