// The commission tariff and the compound annual rate of return.
#include "portfolio/commission.h"

#include <cmath>

#include "store/share_store.h"

float comcalc(float consideration) {
  if (d == nullptr) return 0.0f;
  const double x = consideration;
  const double b1 = d->commBand1, b2 = d->commBand2, b3 = d->commBand3;
  const double total = b1 + b2 + b3;
  d->commBand4 = static_cast<float>(total);
  const double r1 = d->commRate1, r2 = d->commRate2, r3 = d->commRate3, r4 = d->commRate4;
  double k;
  if (x > total) {
    k = (x - total) * r4 + b3 * r3 + b2 * r2 + b1 * r1;
  } else if (x > b1 + b2) {
    k = b2 * r2 + (x - b1 - b2) * r3 + b1 * r1;
  } else if (x > b1) {
    k = (x - b1) * r2 + b1 * r1;
  } else {
    k = x * r1;
  }
  const double minimum = d->commMinimum;
  if (d->commMinMode != 0) {
    if (minimum > k) k = minimum;
  } else if (minimum > k) {
    k += minimum;  // a fixed charge is added only to a commission smaller than itself
  }
  return static_cast<float>(k * (1.0 + d->vatRate / 100.0) * (1.0 + d->stampDuty / 100.0));
}

float Calc_CAR(int number, float price_bought, float profit, int days) {
  const double cost = static_cast<double>(number) * price_bought;
  if (cost == 0.0) return 0.0f;
  const double growth = (cost + profit) / cost;
  // A holding dated after the newest price (bought today, before today's download) has been
  // held no time yet: a negative count of days would turn its rate upside down.
  if (!(growth >= 1e-5) || days <= 0) return 0.0f;
  return static_cast<float>(std::pow(10.0, std::log10(growth) / days * 365.0) - 1.0);
}
