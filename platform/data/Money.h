#pragma once
// Money as the ledger, the database's procedures and the printed documents keep it: amounts in
// cents, computed from the decimal values the operator typed (not from their binary
// approximations) and rounded once, half away from zero. 3 × 1.1234 is 3.37; 2.675 × 1 is
// 2.68; 1.005 × 1 is 1.01.
#include <QString>

namespace db {

// The amount of quantity × price (or amount × exchange rate), rounded to cents once.
double MoneyTimes(double a, double b);
// An amount typed or summed, rounded to cents.
double RoundMoney(double amount);
// The sum of two amounts in cents, added as whole cents (no binary residue builds up).
double AddMoney(double a, double b);

}  // namespace db
