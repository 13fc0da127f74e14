/*
 * Turns the text of a UTCTime node into seconds since 1970. UtcTime_Decode reads the fields in
 * order through a TimeReader, which keeps one offset and one failure flag for the whole text, so
 * the values count for nothing until Finished has been asked. Time_ToSeconds then treats the
 * fields as UTC, and the zone's offset is applied to its result last.
 */
#include "ssl/cert/utc_time.h"

#include <chrono>

namespace {

constexpr int kBaseYear = 1900;
constexpr uint32_t kFirstTwoDigitYear = 50;
// The last day whose seconds all fit in 32 bits, which run out on the next day at 06:28:15.
constexpr std::chrono::sys_days kLastDay = std::chrono::year(2106) / 2 / 6;

bool IsDigit(uint8_t character) {
    return character >= '0' && character <= '9';
}

// A cursor over the characters of a time, which may lie in segments. Like a ByteReader it fails for
// good, and is asked once at the end.
class TimeReader {
public:
    explicit TimeReader(const BerNode* time) : time_(time) {}

    uint8_t Peek() const { return BerNode_ByteAt(time_, offset_); }
    uint8_t Character() { return BerNode_ByteAt(time_, offset_++); }

    uint32_t Field(int32_t lowest, int32_t highest) {
        const int32_t value = UtcTime_TwoDigits(time_, offset_);
        offset_ += 2;
        // A pair that is not two digits gives -1, which is below the lowest value that any caller
        // allows. The returned value is then meaningless, but the flag remembers it.
        ok_ = ok_ && value >= lowest && value <= highest;
        return static_cast<uint32_t>(value);
    }

    // Equality rejects both text left over and an offset that has run past the end.
    bool Finished() const { return ok_ && offset_ == BerNode_ContentLength(time_); }

private:
    const BerNode* time_;
    uint32_t offset_ = 0;
    bool ok_ = true;
};

}  // namespace

uint32_t Time_ToSeconds(const TimeFields* fields) {
    using namespace std::chrono;
    const auto firstOfMonth =
        year(kBaseYear + static_cast<int>(fields->year)) / month(fields->month + 1) / 1;
    // Counting on from the first lets a day run over: 31 February 2023 becomes 3 March.
    const sys_days date = sys_days{firstOfMonth} + days(fields->day) - days(1);
    if (date < sys_days() || date > kLastDay) return kTimeOutOfRange;

    const auto dayCount = static_cast<uint32_t>(date.time_since_epoch().count());
    return ((dayCount * 24 + fields->hour) * 60 + fields->minute) * 60 + fields->second;
}

int32_t UtcTime_TwoDigits(const BerNode* time, uint32_t offset) {
    const uint8_t tens = BerNode_ByteAt(time, offset);
    const uint8_t units = BerNode_ByteAt(time, offset + 1);
    return IsDigit(tens) && IsDigit(units) ? (tens - '0') * 10 + (units - '0') : -1;
}

int UtcTime_Decode(const BerNode* time, uint32_t* seconds) {
    if (!time || !seconds) return CertError_BadArgument;
    if (BerNode_Type(time) != BerType_UtcTime) return CertError_WrongType;

    TimeReader text(time);
    // Braces evaluate their initializers from left to right, so these calls read the text in its
    // own order.
    TimeFields fields = {
        .year = text.Field(0, 99),
        .month = text.Field(1, 12) - 1,
        .day = text.Field(1, 31),
        .hour = text.Field(0, 23),
        .minute = text.Field(0, 59),
        .second = IsDigit(text.Peek()) ? text.Field(0, 59) : 0,
    };
    // 49 becomes 149, for 2049, while 50 stays 1950.
    if (fields.year < kFirstTwoDigitYear) fields.year += 100;

    const uint8_t zone = text.Character();
    uint32_t offset = 0;
    // A zone of + is ahead of UTC, so its offset is taken away: 12:00 at +0130 gives 5400 seconds
    // and 10:30 UTC.
    if (zone == '+' || zone == '-') {
        const uint32_t hours = text.Field(0, 23);
        offset = (hours * 60 + text.Field(0, 59)) * 60;
    } else if (zone != 'Z') {
        return CertError_Syntax;
    }
    if (!text.Finished()) return CertError_Syntax;

    const uint32_t local = Time_ToSeconds(&fields);
    *seconds = zone == '-' ? local + offset : local - offset;
    return 0;
}
