/*
 * Holds the storage of the session globals; the strings start null and ServerDate invalid until
 * assigned.
 */
#include "module/common/Session.h"

QString DName;
QString DCode;
QString FormPara;
QString Formname;
QString FormPara1;
QString FormPara2;
QString FormPara3;
QString FormPara4;
QString FormPara5;
QString FormPara6;
QString FormPara7;
QString FormPara8;
QString FormPara9;
QString FormPara10;
QString ConnStr;
QDateTime ServerDate;
