// The commission tariff and the compound annual rate of return of a holding.
//
// The tariff (block d) charges rate 1 on the first band, rate 2 on the next, rate 3 on the
// third and rate 4 above them, then applies a minimum or adds a fixed charge, VAT and stamp
// duty. Money is in pounds; share prices in pence.
#pragma once

// The commission in pounds on a deal of `consideration` pounds. Stores the band total
// (band 1 + 2 + 3) back into commBand4. 0 while the store is not allocated.
float comcalc(float consideration);

// The compound annual rate, as a fraction, of `number` shares bought at `price_bought` pence
// that have made `profit` pence over `days` days: 0 for a cost of 0, no days (or fewer, when
// bought after the newest date), or a holding that lost (nearly) everything.
float Calc_CAR(int number, float price_bought, float profit, int days);
