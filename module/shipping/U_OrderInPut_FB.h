#pragma once
// "发票编辑": the invoice to one customer for one shipment (JYOrderFB_Main / JYOrderFB_Sub),
// filled from an audited shipping plan or a production order and completed by hand. Every
// save posts one receivable (kind YS of the money ledger) per line, in the save's
// transaction, at the line's amount; the entries of lines that stay keep their numbers, and a
// re-save keeps the exchange rate each currency of the invoice was saved with.
// Opened by the invoice list in new, edit, copy, view and un-void mode (see
// TfrmShipInPutBase for the calling protocol; un-void is SetRestoreMode("撤销作废")).
#include "module/shipping/ShipInPutBase.h"

#include <QHash>

// Messages of the invoice.
inline const QString kInvoiceNoLines = QStringLiteral("明细不能为空!");
inline const QString kInvoiceNoShortName = QStringLiteral("客户简称不能为空");
inline const QString kInvoiceNoCustomer = QStringLiteral("客户不能为空");
inline const QString kInvoiceNoOrder = QStringLiteral("指示单号不能为空");
inline const QString kInvoiceNoContract = QStringLiteral("合同号不能为空");
inline const QString kInvoiceNoProduct = QStringLiteral("产品名称不能为空");
inline const QString kInvoiceNoType = QStringLiteral("发票类型不能为空");
inline const QString kInvoiceZeroAmount = QStringLiteral("第%1行金额为0，不能生成应收款！");
inline const QString kInvoiceNoRate = QStringLiteral("币种%1没有汇率，请先在价格单位中登记汇率！");
inline const QString kInvoiceNumberTaken = QStringLiteral("发票号已存在，不能保存！");
inline const QString kInvoiceDeleted = QStringLiteral("该发票已被删除，不能保存！");
inline const QString kInvoiceLineDeleted = QStringLiteral("该发票明细已被删除，不能保存！");
inline const QString kInvoiceVoided = QStringLiteral("该发票已作废，不能修改！");
inline const QString kInvoiceNotVoid = QStringLiteral("该发票已不是作废状态，请刷新后再操作！");
inline const QString kInvoiceAutoNumber = QStringLiteral("自动生成");

// The first part of a new invoice's number: "Q" for a domestic invoice, else "K", the
// customer's short name and the two-digit year, in upper case.
QString InvoiceNumberPrefix(const QString& invoiceType, const QString& shortName, int year);

class TfrmOrderInPut_FB : public TfrmShipInPutBase {
    Q_OBJECT
public:
    explicit TfrmOrderInPut_FB(QWidget* owner = nullptr);

    // The contract type of the plan filled last; the bank look-up searches its contracts.
    QString MPRTTYpe;

    // "出运单号：": pick an audited shipping plan and fill from it.
    void CYNOBtnClick();
    // "指示单号：": pick a production order and fill from it.
    void orderNoBtnClick();
    // "银行账号：": pick an account and take its bank from the latest contract naming it.
    void OrdDefStr8BtnClick();
    // The fills themselves, by the source's key (exactly that plan or order).
    void FillFromPlan(const QString& planMainId);
    void FillFromOrder(const QString& orderMainId);
    // The current line from one order line ("产品名称" cell button).
    void FillLineFromOrderLine(const QString& orderSubId);
    void SetBankAccount(const QString& account);

    // Recomputes the current line after an edit of 数量, 单价 or 金额.
    void LineEdited(const QString& field);

protected:
    QString CheckBeforeSave() override;
    QString CheckStored(const db::Record& main) override;
    bool WriteHeader(db::Record& main, bool isNew) override;
    void WriteLine(db::Record& line) override;
    bool AfterLinesSaved(db::Connection& conn, const QString& mainId) override;
    void AfterLoad(const db::Query& main) override;
    void AfterCopy() override;
    void SaveFailed() override;
    void ButtonClicked(const QString& field) override;
    void AppendLine() override;

private:
    void lockType(bool locked);
    void recomputeLines();
    QString numberBefore_;
};
