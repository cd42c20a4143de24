#pragma once
// Put-away scanning (type 13): the station at which inspected rolls enter the finished-goods
// store. The operator picks order lines (TfrmOrderSelRK); their waiting rolls are listed and
// a slip number is drawn; rolls are put away by roll scan, by bale scan or by ticking them
// ("手工入库"), and put-aways of this run can be cancelled ("撤销入库"). Every movement goes
// through the finished-goods stock ledger and is one transaction that also checks one order
// head per slip; the grids change only after it committed.
#include "module/common/FinishedStockLedger.h"
#include "module/warehouse/ScanStation.h"

class TfrmCpRkSaoMNew : public TScanStationBase {
    Q_OBJECT
public:
    explicit TfrmCpRkSaoMNew(QWidget* owner = nullptr);
    ~TfrmCpRkSaoMNew() override;

    ui::Button* Button3 = nullptr;       // 选单
    ui::Edit* BaoID = nullptr;           // roll scan
    ui::Edit* Bao = nullptr;             // bale scan
    ui::DatePicker* CRTime = nullptr;    // put-away date
    ui::ButtonEdit* RKPlace = nullptr;   // location
    ui::Edit* gangNo = nullptr;          // vat number replacing the rolls' own
    ui::Button* Button5 = nullptr;       // 手工入库
    ui::ComboBox* ComboBox1 = nullptr;   // grade for 全选
    ui::Button* Button1 = nullptr;       // 撤销入库
    ui::Button* Button2 = nullptr;       // 关闭
    ui::Edit* RKOrdID = nullptr;         // slip number
    ui::Button* Button6 = nullptr;       // 获取
    ui::Edit* RKOrdPS = nullptr;         // rolls on the slip
    ui::Button* Button7 = nullptr;       // 打印
    QAction* N1 = nullptr;               // 全选
    QAction* N3 = nullptr;               // 全选(打包)
    QAction* N2 = nullptr;               // 全弃

    void FormShow() override;
    void Button3Click();
    void Button6Click();
    void RKPlaceBtnClick();
    void BaoIDKeyPress();
    void BaoKeyPress();
    void Button5Click();
    void Button1Click();
    void Button7Click();
    void Button2Click();
    void Tv2CellDblClick();
    void Tv3CellClick();
    void N1Click();
    void N3Click();
    void N2Click();

    void RefreshSlipCount();

protected:
    bool CanClose() override;

private:
    // Puts the rolls away in one transaction with the slip check; the grids follow only a commit.
    Result PutAwayRolls(const QStringList& mjIds, bool showBusy);
    bool ScanAllowed(ui::Edit* box);
};
