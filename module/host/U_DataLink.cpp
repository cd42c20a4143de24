/*
 * Ties the general query to the shared connection and resets the global pointer when that data
 * module is destroyed.
 */
#include "module/host/U_DataLink.h"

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
