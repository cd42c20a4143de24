#pragma once
// Roll labels printed again by scanning: the operator chooses an order, scans rolls of it
// in any state and prints one label per scanned roll with the chosen copies. Writes
// nothing to the database.
#include "module/warehouse/PackWindow.h"

class TfrmSMLB : public TPackWindowBase {
    Q_OBJECT
public:
    explicit TfrmSMLB(QWidget* owner = nullptr);

    ui::CheckBox* CheckBox1 = nullptr;  // 卷标签
    ui::ComboBox* ComboBox1 = nullptr;  // 份数
    ui::Button* Button1 = nullptr;      // 打印
    ui::Button* Button2 = nullptr;      // 删除
    ui::Button* Button4 = nullptr;      // 关闭

    void Button1Click();
    void Button2Click();

protected:
    void ScanCode(const QString& code) override;
    void LoadOrder() override;

private:
    void AddLabelRoll(const QString& code);
};
