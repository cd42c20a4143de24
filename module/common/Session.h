#pragma once
// The session values every screen reads: set by every GetDllForm call (module/host), for all
// open screens at once; screens and the shared rules only read them.
#include <QDateTime>
#include <QString>

extern QString DName;      // operator name
extern QString DCode;      // operator id
extern QString FormPara;   // mode word
extern QString Formname;   // caption as received
extern QString FormPara1;  // rights word
extern QString FormPara2;  // second rights word
extern QString FormPara3;
extern QString FormPara4;
extern QString FormPara5;
extern QString FormPara6;
extern QString FormPara7;
extern QString FormPara8;
extern QString FormPara9;
extern QString FormPara10;
extern QString ConnStr;
extern QDateTime ServerDate;
