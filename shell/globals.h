// The program-wide state. Every variable is listed here in its declaration
// order; the variables themselves live with the modules that use them. Both
// the construction at start and the tear-down at the end follow this order
// (the tear-down does not run in reverse).
#pragma once
#include <span>

struct GlobalSlot {
  const char* name;
  void (*construct)();  // null: it starts as an empty text or zero
  void (*destroy)();    // null: nothing to release
};

// Builds every variable, in declaration order; once, before anything else of
// the program runs.
void ConstructGlobals();
// The program's end routine: releases every variable, in declaration order.
void DestroyGlobals();

// The declaration order, every variable of the program included; a variable
// takes part in the construction and the tear-down once its module has a
// step for it.
std::span<const GlobalSlot> GlobalDeclarationOrder();
