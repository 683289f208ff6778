#include "platform/Exception.h"

// Anchors the exception classes' type information in one object file.
static_assert(sizeof(EFileError) == sizeof(Exception));
