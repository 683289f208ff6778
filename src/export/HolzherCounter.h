#pragma once
// The saw job counter (Report/PrnCounter of the settings file) is shared by
// every window of the program that uses the same settings file: it is read
// and written under a lock, and never written lower than the file holds, so
// two windows never hand out the same job number.
#include <cstdint>
#include <optional>

class TIniFile;

// The counter of the next job: one above both the file's counter and
// `own` (the window's own, which may be ahead of a file set back), stored
// in the file before the lock is let go. Nothing when there is no next
// number (the counter is at the 32-bit limit); nothing is written then.
// Throws EFileError when the file cannot be written.
std::optional<int32_t> TakeJobCounter(TIniFile& settings, int32_t own);

// Writes `counter` unless the file holds a higher one, under the same lock;
// gives the counter the file holds afterwards. Throws EFileError when the
// file cannot be written.
int32_t StoreJobCounter(TIniFile& settings, int32_t counter);
