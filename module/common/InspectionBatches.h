#pragma once
// Inspection batches (JYOrder_Sub_AnPai): one returned vat load, registered on the greige
// issue ledger row (LLID) it came back from, and through it on one production order line
// (MainId, SubId) and one dye works. Its key APId is the content of the vat label's QR code;
// rolls (WFB_MJJY.APId) and finished-goods movements (CK_BanCP_CR.APID) point at it.
// AOrddefstr1 is the own vat number that rolls, labels and warehouse lists show, GangNo the
// dye works' vat number.
#include "platform/data/Connection.h"

#include <QString>

#include <optional>

struct InspectionBatch {
    QString apId;
    QString mainId;
    QString subId;
    QString llid;
    QString ownVat;      // AOrddefstr1
    QString worksVat;    // GangNo
    QString works;       // AOrddefstr4, the dye works' name
    QString mill;        // AOrddefstr6, the greige mill
    QString unit;        // AOrddefstr2, unit of qty
    QString lengthUnit;  // AOrddefstr3, the unit rolls are measured in
    double pieces = 0;   // AOrdQty2
    double qty = 0;      // AOrdQty1
    bool repair = false; // AOrdFlag1
};

// The batch of a key (trimmed); nullopt when there is none.
std::optional<InspectionBatch> ReadInspectionBatch(db::Connection& conn, const QString& apId);

// True when a roll points at the batch: such a batch is never deleted.
bool BatchHasRolls(db::Connection& conn, const QString& apId);

// The vat label's data row of one batch (parameter :APId): every column of the batch, its
// order head's and line's columns the labels print (OrderNoM and OrderNo are the order
// number, conNO, CustomerNoName, OrdPerson1, MPRTCodeName, MPrtkuanNO, MPRTBZNote,
// MPRTKaiJian, MPRTYaoFeng, MPRTTangJin, MPRTJiBenNote, MPRTTeBieNote; prtkuanNo, PRTColor,
// PRTHX, SOrddefstr1, SOrddefstr4) and khConNo, the customer's order number of the first
// sales contract of the order's contract number.
extern const QString kBatchLabelSql;
