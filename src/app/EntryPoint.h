#pragma once
// The program's start: every form in its fixed order, then the message loop.

// Creates the forms, the main form first. Throws what a constructor throws.
void CreateForms();
// The entry point's body: forms, loop, and the last-resort exception display.
// Needs the QApplication to exist. Returns the process exit code.
int LumoraMain();
