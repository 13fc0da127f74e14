// The times in a certificate, as seconds since 1970-01-01 00:00 UTC.
#pragma once

#include "ssl/cert/cert.h"

struct TimeFields {
    uint32_t year;   // since 1900
    uint32_t month;  // from 0
    uint32_t day;    // from 1; days past the end of the month count on into the next
    uint32_t hour;
    uint32_t minute;
    uint32_t second;
};

// What a day before 1970, or after 2106-02-06, becomes.
constexpr uint32_t kTimeOutOfRange = UINT32_MAX;

// No UTCTime, in whatever zone, is later than 2050-01-02.
constexpr uint32_t kLatestUtcTime = 2524694400;

uint32_t Time_ToSeconds(const TimeFields* fields);

// YYMMDDhhmm[ss], then Z, +hhmm or -hhmm. The years run from 1950 to 2049.
int UtcTime_Decode(const BerNode* time, uint32_t* seconds);

// -1 unless both characters are digits.
int32_t UtcTime_TwoDigits(const BerNode* time, uint32_t offset);
