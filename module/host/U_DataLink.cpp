#include "module/host/U_DataLink.h"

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

TDataLink_Ombrelin* DataLink_Ombrelin = nullptr;

TDataLink_Ombrelin::TDataLink_Ombrelin(QObject* owner)
    : QObject(owner), AdoDataLink(ADOLink), MirelColorBase(ui::styles())
{
    setObjectName(QStringLiteral("DataLink_Ombrelin"));
}

TDataLink_Ombrelin::~TDataLink_Ombrelin()
{
    if (DataLink_Ombrelin == this)
        DataLink_Ombrelin = nullptr;
}
