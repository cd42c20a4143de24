#pragma once
// Contract amounts spelled in English for the printed forms (report variable "EngMoney";
// the reports print it in upper case). The blanks between words are part of the result
// as the printed forms have always shown it.
#include <QString>

// amountText: a non-negative amount as plain digits with at most one '.' (as a money field
// gives it). Integer part in words + "Only", or + "Point" and one word per decimal digit.
QString AmountToEnglishWords(const QString& amountText);
// The integer part: groups of three digits with their scale words.
QString IntegerToEnglishWords(const QString& digits);
// One group of up to three digits; k is its position counted from the right (1 = last),
// groupCount the number of groups of the whole number.
QString TripleToEnglishWords(const QString& group, int k, int groupCount);

// An amount in Chinese capital figures as invoices and receipts write it (rounded to cents):
// "壹仟零伍元伍角整", "零元整", a negative amount with "负" in front.
QString AmountToChineseWords(double amount);
