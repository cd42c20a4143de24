#pragma once
// "生产指示单": the production order list (screen type 201). The orders of a date range by
// status tab (未排单 / 已排单 / 已完成 / 全部) with the lines of the focused order below;
// orders are added, edited, copied and viewed through the order entry, deleted while
// nothing points at them, scheduled by printing, completed and reopened, given a colour
// matcher, exported and kept with their attachments.
//
// OrderKind (the host's FormPara2 at creation): "打样" lists the sample-making orders, any
// other value every other order. FormPara3, when set, keeps the list to one dye works.
#include "module/orders/U_ContractList.h"

class TBtnEditA;

// What a list of production orders may show, as the condition text of P_View_Order (each
// part beginning with " and ", operator values as quoted literals): the operator's own
// orders unless they have high rights, the order kind, the status of the tab (empty: all)
// and the dye works.
struct ProductOrderScope {
    bool highRights = false;
    QString operatorName;
    QString orderKind;
    bool anyKind = false;  // the kind does not narrow (the number and contract searches)
    QString status;
    QString factory;
};
QString ProductOrderConditions(const ProductOrderScope& scope);

// Messages of the list.
inline const QString kOrderCompleted = QStringLiteral("操作订单完成成功！");
inline const QString kOrderCompleteFailed = QStringLiteral("操作订单完成失败！");
inline const QString kOrderReopened = QStringLiteral("撤销订单完成成功！");
inline const QString kOrderReopenFailed = QStringLiteral("撤销订单完成失败！");
inline const QString kOrderScheduleFailed = QStringLiteral("操作订单排单失败！");
inline const QString kOrderChangedMeanwhile = QStringLiteral("该指示单已排单或已删除，不能删除！");
inline const QString kOrderTemplate = QStringLiteral("生产指示单");

// How the list opens the order entry. The default runner creates TfrmOrderInPut, sets the
// fields, shows it modally (a view hides its save and line buttons) and frees it.
struct OrderEntryCall {
    int EditState = 0;
    QString EditMainId;
    QString EditOrderNo;
    QString OrderKind;
    int CopyMode = 0;
    bool viewOnly = false;
};
using OrderEntryRunner = std::function<void(QWidget* owner, const OrderEntryCall&)>;
// An empty runner puts the default back; returns the runner in use before.
OrderEntryRunner SetOrderEntryRunner(OrderEntryRunner runner);

class TfrmProductOrderNewList : public TfrmContractListBase {
    Q_OBJECT
public:
    explicit TfrmProductOrderNewList(QWidget* owner = nullptr);

    QString OrderKind;  // set before the screen is shown

    ui::ComboBox* ComboBox1 = nullptr;  // the ten latest order numbers the operator may see
    ui::Edit* OrderNoM = nullptr;
    ui::Label* Label_ordperson3 = nullptr;
    TBtnEditA* ordperson3 = nullptr;    // colour matcher, "高权限" only
    ui::Button* Button2 = nullptr;      // 确认

    void FormShow() override;
    void SetTabButtons() override;
    void RefreshOrderList();
    void FillRecentOrders();
    void ordperson3BtnClick();
    void Button2Click();

protected:
    void QueryList() override;
    void SearchByEdit(ui::Edit* edit) override;
    QString LinesSql() const override;
    void DeleteFocused() override;
    void PrintFocused() override;
    void OpenEntry(int editState, int copyMode, bool viewOnly) override;

private:
    ProductOrderScope Scope() const;
    void OpenList(const QString& begDate, const QString& endDate, const QString& conditions);
};
