#pragma once
// An entry field that takes what is typed next in place of its text when it
// receives the focus from another control, by Tab or because the program
// moves the focus to it, as the fields of the platform the program was made
// for do. A click keeps the caret where it lands, except in a field that
// holds only blanks (a placeholder, such as the initials' one blank): there
// the blanks are selected too, so that they never end up in front of what is
// typed.
class QLineEdit;

void AutoSelect(QLineEdit* edit);
