// Takes the broadcast's date from the last header line, so data is filed under the day on air.
#pragma once

// With cha 4: reads the month name at columns 26-28 and the day at 29-30 of the top line and
// stores the date as the store's teletextDate, then closes the download's instances (the
// download reopens them). The year is today's; the one before when the broadcast's month lies
// more than six months ahead of today's (a capture on 2 January of a 31 December page); the one
// after when it lies more than six months behind (a 1 January page while the clock still says
// 31 December).
// A line without a month name or a valid day changes nothing.
void RememberDate();
