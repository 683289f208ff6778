#pragma once
// Forward declaration of the regional number-and-date format record.
struct TFormatSettings;
