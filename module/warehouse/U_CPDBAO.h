#pragma once
// The packing window: rolls of one production order that wait for put-away are scanned or
// ticked into a bale; "打印包标签" writes the bale number and bale barcode into the rolls
// (one transaction that re-checks each roll), prints the bale label with the QR code of
// the bale barcode and starts the next bale. With "自动打包" the bale closes by itself
// after the chosen number of scanned rolls. Packing writes no stock movement.
#include "module/warehouse/PackWindow.h"

class TfrmCPDBao : public TPackWindowBase {
    Q_OBJECT
public:
    explicit TfrmCPDBao(QWidget* owner = nullptr);

    ui::Edit* baoNo = nullptr;          // 包号
    ui::Edit* BaoID = nullptr;          // 包条码
    ui::CheckBox* CheckBox1 = nullptr;  // 包标签
    ui::ComboBox* ComboBox1 = nullptr;  // copies of the bale label
    ui::CheckBox* CheckBox2 = nullptr;  // 自动打包
    ui::ComboBox* ComboBox2 = nullptr;  // rolls per automatic bale
    ui::Button* FileName = nullptr;     // 打印包标签
    ui::Button* Button2 = nullptr;      // 删除
    ui::Button* Button3 = nullptr;      // 撤销打包
    ui::Button* Button4 = nullptr;      // 关闭

    int ScanCount = 0;

    void FileNameClick();
    void Button2Click();
    void Button3Click();
    void BtnChooseClick();
    void baoNoExit();

protected:
    void ScanCode(const QString& code) override;
    void LoadOrder() override;

private:
    void AddScannedRoll(const QString& code);
    bool DrawBaleBarcode();
    void ShowBaleOnRows();
    void AppendToBale(db::DataSet& from, int row);
    bool PrintBaleLabel(const db::RowSet& bale);
    db::Query numbers_;
    QString baleNoDrawn_;  // the 包号 the barcode in 包条码 was drawn for
};
