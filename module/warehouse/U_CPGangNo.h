#pragma once
// The vat number change: rolls of one order that are not put away are scanned, get a new
// vat number with "保存" (one transaction that re-checks each roll's state) and their
// roll labels can be previewed again. Roll numbers stay unique within an order line and vat
// (RenumberOntoVat). Shown modally.
#include "module/warehouse/PackWindow.h"

#include <QHash>

class TfrmCPGangNo : public TPackWindowBase {
    Q_OBJECT
public:
    explicit TfrmCPGangNo(QWidget* owner = nullptr);

    ui::Edit* baoNo = nullptr;          // 修改后缸号
    ui::Button* Button1 = nullptr;      // 保存
    ui::Button* Button2 = nullptr;      // 删除
    ui::Button* Button3 = nullptr;      // 打印卷标签
    ui::Button* Button4 = nullptr;      // 关闭
    ui::ComboBox* ComboBox1 = nullptr;  // 打印份数

    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    void ScanCode(const QString& code) override;
    void LoadOrder() override {}

private:
    void AddVatChangeRoll(const QString& code);
    // Inside the save's transaction: the new numbers of listed rolls, by upper-case MJID.
    QHash<QString, int> RenumberOntoVat(db::Connection& c, const QString& vat);
};
