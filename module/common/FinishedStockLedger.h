#pragma once
// The finished-goods stock ledger: where every inspected roll stands in the finished-goods
// warehouse. Put-away and dispatch stations, their lists, the stock list's corrections and
// roll editing move and correct stock only through this class; nothing writes the tables
// below around it.
//
//   CK_BanCP_CR    one row per movement. Put-away rows: CRFlag "入库", CRType "检验入库",
//                  BCID "JR…", slip number RKOrdId. Dispatch rows: CRFlag "出库", CRType
//                  "正常出库", BCID "CC…", dispatch slip CKOrdNo, the CRID of the put-away
//                  whose stock they take.
//   CK_BanCP_KC    one stock row per put-away (same CRID): what is left of it.
//   CK_BanCP_CRID  the one-row counter of stock-row ids (it exists before the first put-away).
//   WFB_MJJY       the roll: MJStr2 is its state "未入库", "已入库" or "已出库"; MJStr4 its vat number.
//
// Invariants, true after every committed movement (violations() lists breaches):
//   I1  Every put-away row has its own integer CRID c and exactly one stock row KC(c), whose
//       BCID and MJID are the put-away row's.
//   I2  A roll has at most one put-away row, and that put-away at most one dispatch row; a
//       dispatch row carries the CRID of an existing put-away row of the same roll.
//   I3  State follows the rows: a roll without a put-away row is not "已入库"/"已出库"; with
//       one it is "已入库" while undispatched and "已出库" once dispatched.
//   I4  KC(c) holds the put-away row's quantities while undispatched and 0 / 0 once
//       dispatched. In stock(c) ⇔ KC(c).KCQty > 0 or KC(c).KCKGQty > 0.
//   I5  All put-away rows of one slip (RKOrdId) belong to one order head (MainId), as far as
//       put-aways are concerned (a transfer to another order line may later break it, and the
//       next put-away on that slip is refused).
//   I6  A roll with any movement row is never deleted (roll list, roll editing).
//
// Every operation runs inside the caller's transaction on the caller's connection and
// commits nothing; a refusal leaves nothing changed by that operation, and the caller rolls
// its whole transaction back. Each movement re-checks, inside the transaction, the state it
// changes (conditional updates whose rows are counted), so two stations can never put one
// roll away twice, dispatch it twice, or cancel a put-away that another station dispatched.
// Numbers come from Get_SY_MaxBH through GetNextNumber, whose own message is shown when
// none comes.
#include "platform/data/Query.h"

#include <QDate>

class FinishedStockLedger {
public:
    enum class Outcome {
        Done,
        NoNumber,     // Get_SY_MaxBH gave no number (its message was shown)
        NotPending,   // the roll is not "未入库" (any more): put away elsewhere, or unknown
        NotInStock,   // the stock row holds nothing (any more): dispatched elsewhere
        Dispatched,   // the put-away has a dispatch row and cannot be cancelled
        Gone,         // the movement to undo no longer exists
        BaleSplit,    // the roll's bale holds rolls that would stay behind
        MixedSlip,    // the put-away's slip would hold a second order head (I5); written, to be rolled back
    };

    struct Movement {
        Outcome outcome = Outcome::Done;
        int crId = 0;   // the stock-row id of the put-away
        QString bcId;   // the key of the new row
        QString mainId; // dispatch: the order head of the dispatched roll
        bool ok() const { return outcome == Outcome::Done; }
    };

    struct PutAwayHeader {
        QDate date;     // CRTime, stored without a time of day
        QString slip;   // RKOrdId
        QString place;  // RKPlace
        QString vat;    // replaces the roll's vat number when not blank
    };

    struct DispatchHeader {
        QDate manualDate;  // CRTime of a manual dispatch; invalid: the server's date and time
        QString ckOrdNo;   // dispatch slip number
        QString note;      // CRNote
    };

    // filler is the operator name written as Filler / ZDPerson.
    FinishedStockLedger(db::Connection& conn, const QString& filler);

    // The connection whose transaction the movements join.
    db::Connection& connection() { return conn_; }

    // ---- numbers, outside or inside a transaction; false after GetNextNumber's message
    bool drawSlipNumber(QString& slip);            // put-away slip, "9" + yyMMdd + 4 digits
    bool drawDispatchSlipNumber(QString& ckOrdNo); // dispatch slip, "CK" + yyMMdd + 3 digits

    // ---- movements
    // Puts the roll away under the slip: stock-row id, "JR" key, put-away row, stock row and
    // the roll's state (and vat number). The values are the roll's as stored now. MixedSlip
    // when the slip then holds a second order head (the caller rolls back). Where the driver
    // chains writes, one statement (one round trip). With commitWith, a put-away that goes
    // through is committed there, on the server in the round trip of its statement, and when
    // it is the transaction's only write it runs beside other stations' scans (db::TxLock); a
    // refused one leaves the transaction open.
    Movement putAway(const QString& mjId, const PutAwayHeader& h, db::Transaction* commitWith = nullptr);
    // The key (Connection::keyLocks) a put-away beside others locks its slip by.
    static QString slipLockKey(const QString& slip);
    // A put-away's locks beside others, before its statement: the slip's, so two stations
    // cannot give one slip to two orders, and the roll's, so a roll being re-saved is copied
    // as saved.
    QList<db::Step> putAwayLocks(const QString& mjId, const PutAwayHeader& h);
    // Undoes a put-away that was not dispatched: rows deleted, the roll "未入库" with the vat
    // number it had before.
    Outcome cancelPutAway(const QString& bcId);
    // Dispatches the whole stock of a put-away: "CC" key, dispatch row copied from the
    // put-away row, stock emptied, the roll "已出库".
    Movement dispatch(int crId, const DispatchHeader& h);
    // Where writes chain, the dispatch as a checked step for a caller's run of steps (empty
    // elsewhere): it takes the row lock of order head mainId, refuses unless the put-away is
    // of that order and still in stock, and dispatchOutcome reads its result.
    db::Step dispatchStep(int crId, const DispatchHeader& h, const QString& mainId) const;
    static Movement dispatchOutcome(int crId, const db::BatchResult& r);
    // Steps that lock the roll of a put-away, before a dispatch step copies from it beside
    // other stations: a roll being re-saved is copied as saved.
    QList<db::Step> dispatchLocks(int crId) const;
    // Undoes a dispatch (cancel or return): dispatch row deleted, stock back to the
    // put-away's quantities, the roll "已入库".
    Outcome undoDispatch(const QString& bcId);

    // ---- tests
    // Fewer than two order heads among the slip's rows (run after writing, before commit).
    bool slipHoldsOneOrder(const QString& slip);
    // Rows carrying the slip number (only put-away rows carry it).
    int slipRollCount(const QString& slip);
    bool inStock(int crId);
    bool isDispatched(int crId);
    bool hasMovements(const QString& mjId);

    // ---- corrections of the stock list and roll editing
    // Each corrects a put-away whose roll is still in stock, re-checked here: Gone when the
    // put-away no longer exists (cancelled elsewhere), NotInStock once it was dispatched
    // (its dispatch row copied the values, which then stay as they left).
    // The put-away row's storage location.
    Outcome moveToPlace(const QString& bcId, const QString& place);
    // The put-away row's bale number (the roll's own bale stays as packed).
    Outcome setBaleNo(const QString& bcId, const QString& mjId, const QString& baoNo);
    // The put-away row of the stock row and the roll go to another order line, with the
    // operator and the time of the change. A bale moves whole: BaleSplit when the roll's
    // bale holds a roll that is not among movingWith (the barcodes moved together).
    Outcome transfer(int crId, const QString& mainId, const QString& subId, const QStringList& movingWith = {});
    // After a roll's values changed: every movement row of the roll takes them, its stock
    // row too while it is still in stock (I4). Empty quantities count as 0.
    void propagateRollEdit(const QString& mjId, const QString& unit, const QVariant& length,
                           const QVariant& grossWeight, const QString& grade);

    // Breaches of the invariants I1-I4 over the whole ledger, one text each (empty: none).
    QStringList violations();

    static const QString kPutAwayFlag;      // "入库"
    static const QString kPutAwayType;      // "检验入库"
    static const QString kDispatchFlag;     // "出库"
    static const QString kDispatchType;     // "正常出库"
    static const QString kStateWaiting;     // "未入库"
    static const QString kStateStored;      // "已入库"
    static const QString kStateDispatched;  // "已出库"

    // The condition "still in stock" (I4) on the stock row named alias (none: the table's
    // own columns), for every statement that asks it.
    static QString stillInStock(const QString& alias = {});

private:
    void requireTransaction() const;
    Movement putAwayNow(const QString& mjId, const PutAwayHeader& h);
    db::Params putAwayParams(const QString& mjId, const PutAwayHeader& h) const;
    static Movement chainedPutAwayOutcome(const db::RowSet& rs);
    db::Params dispatchParams(int crId, const DispatchHeader& h) const;
    static Movement chainedDispatchOutcome(int crId, const db::RowSet& rs);
    // Done when the put-away row the condition selects (P.…) still holds its stock.
    Outcome correctable(const QString& where, const db::Params& key);
    qint64 count(const QString& sql, const db::Params& params);

    db::Connection& conn_;
    QString filler_;
    db::Query numbers_;
};
