#include "Stations.h"

#include "module/host/U_DataLink.h"
#include "module/host/U_iniParam.h"
#include "module/inspection/TouchControls.h"
#include "module/inspection/U_MJManageNewFDNew.h"
#include "module/orders/U_OrderInPut.h"
#include "module/shipping/U_OrderInPut_CY.h"
#include "module/shipping/U_OrderInPut_FB.h"
#include "module/warehouse/OrderPickerBase.h"
#include "module/warehouse/U_CpCkSaoMNewSel.h"
#include "module/warehouse/U_CpRkSaoMNew.h"
#include "platform/devices/HostFolder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace shopfloor {

QString operatorName(const QString& role, int index)
{
    static const QHash<QString, QString> words{{QStringLiteral("inspect"), QStringLiteral("检验")},
                                               {QStringLiteral("putaway"), QStringLiteral("入库")},
                                               {QStringLiteral("dispatch"), QStringLiteral("出库")},
                                               {QStringLiteral("office"), QStringLiteral("跟单")}};
    return words.value(role, role) + QString::number(index);
}

QString formatLine(const OpLine& l)
{
    QString text = l.text;
    text.replace(u'\t', u' ').replace(u'\n', QStringLiteral(" | "));
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
        .arg(l.at)
        .arg(l.kind, l.outcome)
        .arg(l.ms, 0, 'f', 3)
        .arg(l.moved)
        .arg(text);
}

bool parseLine(const QString& text, OpLine& l)
{
    const QStringList parts = text.split(u'\t');
    if (parts.size() < 6)
        return false;
    l.at = parts[0].toLongLong();
    l.kind = parts[1];
    l.outcome = parts[2];
    l.ms = parts[3].toDouble();
    l.moved = parts[4].toInt();
    l.text = parts.mid(5).join(u' ');
    return true;
}

namespace {

// The station's log, one flushed line per operation, so a killed station leaves every
// operation it finished.
class OpLog {
public:
    explicit OpLog(const QString& path) : f_(std::fopen(path.toLocal8Bit().constData(), "w")) {}
    ~OpLog()
    {
        if (f_)
            std::fclose(f_);
    }
    OpLog(const OpLog&) = delete;
    OpLog& operator=(const OpLog&) = delete;
    bool ok() const { return f_ != nullptr; }
    void write(const OpLine& l)
    {
        std::fprintf(f_, "%s\n", formatLine(l).toUtf8().constData());
        std::fflush(f_);
    }

private:
    FILE* f_;
};

// What the screen said during one operation, and what that makes of it.
struct Verdict {
    QString outcome = QStringLiteral("ok");
    QString text;
};

Verdict judge(const ui::ScriptedDialogs& d, size_t from, const QStringList& refusals, const QStringList& okTexts)
{
    for (size_t i = from; i < d.shown.size(); ++i) {
        const QString& t = d.shown[i].text;
        if (okTexts.contains(t))
            continue;
        if (t.startsWith(ui::kConnectionFailed))
            return {QStringLiteral("connection"), t};
        const bool refused = std::any_of(refusals.begin(), refusals.end(), [&](const QString& r) { return t.startsWith(r); });
        return {refused ? QStringLiteral("refused") : QStringLiteral("error"), t};
    }
    return {};
}

class Station {
public:
    Station(const StationArgs& a, OpLog& log) : args_(a), log_(log), rng_(quint32(a.index * 7919 + a.role.size())) {}

    // Runs one operation through the host's guard (an exception is shown, as on screen);
    // the body returns the rows it changed. An operation that says nothing but changed
    // nothing where it should have is an error of its own. Returns the outcome.
    QString op(const QString& kind, const QStringList& refusals, const QStringList& okTexts,
            const std::function<int()>& body, bool mustChange = true)
    {
        const size_t from = dialogs.shown.size();
        int moved = 0;
        QElapsedTimer t;
        t.start();
        ui::guard([&] { moved = body(); });
        const double ms = double(t.nsecsElapsed()) / 1e6;
        Verdict v = judge(dialogs, from, refusals, okTexts);
        if (v.outcome == u"ok" && mustChange && moved <= 0)
            v = {QStringLiteral("error"), QStringLiteral("nothing changed")};
        log_.write({QDateTime::currentMSecsSinceEpoch(), kind, v.outcome, ms, moved, v.text});
        ++done_;
        if (v.outcome == u"connection")
            ++connectionFailures_;
        // A station without its database waits a moment before the operator tries again.
        if (v.outcome == u"connection")
            QThread::msleep(200);
        return v.outcome;
    }

    // Operations count towards the bound; failed connections only up to a limit, so a run
    // always ends, and a station that lost its server still does its share once it is back.
    bool more() const { return done_ - std::min(connectionFailures_, 100) < args_.ops && done_ < args_.ops + 400; }

    quint32 random(quint32 n) { return rng_.bounded(n); }
    template <class T>
    void shuffle(QList<T>& list)
    {
        std::shuffle(list.begin(), list.end(), rng_);
    }

    ui::ScriptedDialogs dialogs;
    const StationArgs& args_;

private:
    OpLog& log_;
    QRandomGenerator rng_;
    int done_ = 0;
    int connectionFailures_ = 0;
};

void type(QLineEdit* e, const QString& text)
{
    e->setText(text);
    emit e->textEdited(text);
}

// ---------------------------------------------------------------- inspection

void inspect(Station& s)
{
    BarcodeMachineFlag = QString::number(s.args_.index);
    TfrmMJManageNewFDNewSF station;
    station.setFreeOnClose(false);
    station.OpenMode = QStringLiteral("高权限");  // no length meter at these stations
    station.show();
    station.Edit6->setTicked(false);              // labels are not printed in the run
    for (int i = 0; s.more(); ++i) {
        const QString card = kCards[(i + s.args_.index) % kCards.size()];
        s.op(QStringLiteral("roll"), {}, {}, [&] {
            const QString before = station.LastSavedMJID;
            station.APID->setText(card);
            station.APIDKeyPress();
            type(station.MJLen, QString::number(80 + s.random(40)));
            type(station.MJMaoZ, QString::number(15 + s.random(10)));
            const int defects = 1 + int(s.random(2));
            for (int d = 0; d < defects; ++d) {
                station.DefectButtonClick(int(s.random(3)));
                station.Edit1->setText(QString::number(d * 10));
                station.Edit2->setText(QString::number(d * 10 + 1 + s.random(3)));
                station.DefectOkClick();
            }
            station.BTPrintClick();
            return station.LastSavedMJID != before ? 1 : 0;
        });
    }
    station.close();
}

// ---------------------------------------------------------------- warehouse

// Ticks every line the picker offers; the picker is cancelled when it offers none.
void pickEverything(ui::Form& f, bool& picked)
{
    auto* p = dynamic_cast<TOrderPickerBase*>(&f);
    if (!p) {
        f.setModalResult(ui::mrCancel);
        return;
    }
    const int sel = p->CDS_OrderSel.indexOf(u"SSel");
    for (int r = 0; r < p->CDS_OrderSel.recordCount(); ++r) {
        p->CDS_OrderSel.moveTo(r);
        p->CDS_OrderSel.edit();
        p->CDS_OrderSel.field(QStringLiteral("SSel")).setValue(true);
        p->CDS_OrderSel.post();
    }
    picked = sel >= 0 && p->CDS_OrderSel.recordCount() > 0;
    if (picked)
        p->TBOKClick();
    else
        f.setModalResult(ui::mrCancel);
}

// The codes an operator would scan from the waiting grid: a bale's code once for its
// rolls, a roll's own code when it is in no bale; shuffled.
QList<QPair<bool, QString>> scanCodes(Station& s, db::DataSet& rows)
{
    QList<QPair<bool, QString>> codes;
    QSet<QString> bales;
    const int bale = rows.indexOf(u"BaoID"), roll = rows.indexOf(u"MJID");
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QString b = rows.text(r, bale).trimmed();
        if (b.isEmpty())
            codes.append({false, rows.text(r, roll).trimmed()});
        else if (!bales.contains(b)) {
            bales.insert(b);
            codes.append({true, b});
        }
    }
    s.shuffle(codes);
    return codes;
}

// Open a station, pick the lines, scan up to a handful of codes, leave it; again until done.
// A code goes into the station's roll box or bale box and is entered there.
template <class Screen>
void scanStation(Station& s, const QString& kind, const QStringList& refusals, ui::Edit* Screen::*rollBox,
                 void (Screen::*rollScan)(), ui::Edit* Screen::*baleBox, void (Screen::*baleScan)())
{
    constexpr int kScansPerPick = 8;
    int idle = 0;
    while (s.more() && idle < 600) {
        auto station = std::make_unique<Screen>();
        station->setFreeOnClose(false);
        bool picked = false;
        s.dialogs.onModal = [&picked](ui::Form& f) { pickEverything(f, picked); };
        const QString outcome = s.op(kind + QStringLiteral("-pick"), refusals, {}, [&] {
            station->FormShow();
            station->Button3Click();
            return station->CDS_Main.recordCount();
        }, false);
        s.dialogs.onModal = nullptr;
        // A pick that did not come back whole (its slip number, say, lost with the connection)
        // leaves a screen the operator would not scan on: he picks again.
        if (outcome != u"ok")
            continue;
        const QList<QPair<bool, QString>> codes = scanCodes(s, station->CDS_Main);
        if (codes.isEmpty()) {
            ++idle;
            QThread::msleep(50);
            continue;
        }
        for (int i = 0; i < codes.size() && i < kScansPerPick && s.more(); ++i) {
            const auto& [bale, code] = codes[i];
            s.op(kind, refusals, {}, [&] {
                const int before = station->CDS_MainSel.recordCount();
                ((*station).*(bale ? baleBox : rollBox))->setText(code);
                ((*station).*(bale ? baleScan : rollScan))();
                return station->CDS_MainSel.recordCount() - before;
            });
        }
    }
}

void putAway(Station& s)
{
    using S = TfrmCpRkSaoMNew;
    scanStation<S>(s, QStringLiteral("putaway"),
                   {QStringLiteral("此卷已不是待入库状态（可能已在其他工位入库），不能入库："),
                    QStringLiteral("不同订单不能使用相同的入库单号!")},
                   &S::BaoID, &S::BaoIDKeyPress, &S::Bao, &S::BaoKeyPress);
}

void dispatch(Station& s)
{
    using S = TfrmCpCkSaoMNewSel;
    scanStation<S>(s, QStringLiteral("dispatch"), {QStringLiteral("此卷已不在库存中（可能已在其他工位出库），不能出库：")},
                   &S::BaoID, &S::BaoIDKeyPress, &S::bao, &S::baoKeyPress);
}

// ---------------------------------------------------------------- office

// Shows a dialog modally, as its list does, and plays the operator inside it.
template <class Dialog>
int runModal(Station& s, Dialog& d, const std::function<void()>& script)
{
    s.dialogs.onModal = [&](ui::Form& f) {
        if (&f != &d) {
            f.setModalResult(ui::mrCancel);
            return;
        }
        script();
        if (f.modalResult() == ui::mrNone)
            f.setModalResult(ui::mrCancel);
    };
    const int r = d.showModal();
    s.dialogs.onModal = nullptr;
    return r;
}

void office(Station& s)
{
    const QString saved = QStringLiteral("保存成功！");
    for (int i = 0; s.more(); ++i) {
        if (i % 3 == 0) {
            // An order edited: its marks and the reason of the change.
            s.op(QStringLiteral("order-edit"), {}, {saved}, [&] {
                TfrmOrderInPut d;
                d.EditState = 1;
                d.EditMainId = i % 2 == 0 ? kOrderMain : kPlanOrderMain;
                d.EditOrderNo = i % 2 == 0 ? QStringLiteral("SF-001") : QStringLiteral("SF-002");
                const size_t from = s.dialogs.shown.size();
                runModal(s, d, [&] {
                    d.setHeaderText(QStringLiteral("MaiTouNote"), QStringLiteral("唛头 %1").arg(i));
                    d.setHeaderText(QStringLiteral("orddefnote1"), QStringLiteral("改唛头 %1").arg(i));
                    d.TBSave->trigger();
                });
                return s.dialogs.shown.size() > from && s.dialogs.shown.back().text == saved ? 1 : 0;
            });
        } else if (i % 3 == 1) {
            // An export invoice of the second order: its number drawn, a receivable per line.
            s.op(QStringLiteral("invoice-save"), {}, {saved}, [&] {
                TfrmOrderInPut_FB d;
                runModal(s, d, [&] {
                    d.FillFromOrder(kPlanOrderMain);
                    auto* type = qobject_cast<QComboBox*>(d.headerControl(QStringLiteral("OrdDefStr15")));
                    type->setCurrentIndex(type->findText(QStringLiteral("外销")));
                    d.TBSave->trigger();
                });
                return d.EditMainId.trimmed().isEmpty() ? 0 : 1;
            });
        } else {
            // A shipping plan made from the second order.
            s.op(QStringLiteral("plan-save"), {}, {saved}, [&] {
                TfrmOrderInPut_CY d;
                runModal(s, d, [&] {
                    d.FillFromOrder(kPlanOrderMain);
                    d.setHeaderText(QStringLiteral("CYNO"), QStringLiteral("CY-SF%1-%2").arg(s.args_.index).arg(i));
                    d.TBSave->trigger();
                });
                return d.EditMainId.trimmed().isEmpty() ? 0 : 1;
            });
        }
    }
}

}  // namespace

int runStation(const StationArgs& a)
{
    OpLog log(a.log);
    if (!log.ok()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(a.log));
        return 2;
    }
    QTemporaryDir host;
    ui::setHostFolder(host.path());
    devices::setHostFolder(host.path());
    DName = operatorName(a.role, a.index);
    DCode = QStringLiteral("SF") + QString::number(a.index);
    FormPara1 = QStringLiteral("高权限");
    ConnStr = a.connection;
    Station s(a, log);
    DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
    int rc = 0;
    try {
        DataLink_Ombrelin->ADOLink.open(a.connection);
        if (a.role == u"inspect")
            inspect(s);
        else if (a.role == u"putaway")
            putAway(s);
        else if (a.role == u"dispatch")
            dispatch(s);
        else if (a.role == u"office")
            office(s);
        else
            rc = 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(DName), e.what());
        rc = 1;
    }
    delete DataLink_Ombrelin;
    DataLink_Ombrelin = nullptr;
    if (rc == 0)
        log.write({QDateTime::currentMSecsSinceEpoch(), QStringLiteral("end"), QStringLiteral("ok"), 0, 0, {}});
    return rc;
}

}  // namespace shopfloor
