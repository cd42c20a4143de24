#include "module/host/U_GetDllForm.h"

#include "database/Database.h"
#include "module/host/ScreenTable.h"
#include "module/host/U_DataLink.h"
#include "module/host/U_iniParam.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/grid/GridDateEdit.h"

#include <QApplication>

namespace {

// The application object of the last successful call.
QCoreApplication* DllApplication = nullptr;

QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

bool ConnectDataModule(QObject* owner)
{
    if (!DataLink_Ombrelin)
        DataLink_Ombrelin = new TDataLink_Ombrelin(owner);
    db::Connection& link = DataLink_Ombrelin->ADOLink;
    if (link.isConnected()) {
        // Every connection of the module must reach the same database: pickers and
        // attachment lists open theirs with ConnStr, so it follows the shared connection.
        ConnStr = link.connectionString();
        return true;
    }
    try {
        link.close();
        link.open(ConnStr);
        return true;
    } catch (...) {
        ui::showError(QStringLiteral("数据库连接失败！"));
        return false;
    }
}

void ReadServerDate()
{
    db::Query& q = DataLink_Ombrelin->AdoDataLink;
    q.close();
    q.setSql(QStringLiteral("select getDate()as dt"));
    q.open();
    ServerDate = q.field(QStringLiteral("dt")).asDateTime();
    // Calendars of empty date cells open on the server's day, its clock kept running here.
    const qint64 ahead = QDateTime::currentDateTime().msecsTo(ServerDate);
    ui::setTodaySource([ahead] { return QDateTime::currentDateTime().addMSecs(ahead).date(); });
}

}  // namespace

uintptr_t GetDllForm(void* HostApplication, int /*HostReserved1*/, int FormID, int /*HostReserved2*/, int FormType,
                     const char* aDCode, const char* aDName, const char* aFormPara, const char* aFormname,
                     const char* aFormPara1, const char* aFormPara2, const char* aFormPara3, const char* aFormPara4,
                     const char* aFormPara5, const char* aFormPara6, const char* aFormPara7, const char* aFormPara8,
                     const char* aFormPara9, const char* aFormPara10, const char* aConnStr) noexcept
{
    try {
        DName = text(aDName);
        DCode = text(aDCode);
        FormPara = text(aFormPara);
        Formname = text(aFormname);
        FormPara1 = text(aFormPara1);
        FormPara2 = text(aFormPara2);
        FormPara3 = text(aFormPara3);
        FormPara4 = text(aFormPara4);
        FormPara5 = text(aFormPara5);
        FormPara6 = text(aFormPara6);
        FormPara7 = text(aFormPara7);
        FormPara8 = text(aFormPara8);
        FormPara9 = text(aFormPara9);
        FormPara10 = text(aFormPara10);

        // One Qt runs in the process, so the host's application object is already ours.
        auto* app = HostApplication ? static_cast<QCoreApplication*>(HostApplication) : QCoreApplication::instance();
        ConnStr = text(aConnStr);
        // Standard buttons and file dialogs speak the operators' language.
        ui::loadQtTranslations();

        database::install();
        if (!ConnectDataModule(app))
            return 0;

        if (WorkshopIniExists())
            ReadWorkshopIni();
        else
            WriteWorkshopIni();

        // A failing date read would otherwise end the host: report it and give no screen.
        if (!ui::guard(ReadServerDate))
            return 0;

        uintptr_t result = 0;
        ui::guard([&] {
            if (ui::Form* form = openScreen(FormID, Formname, FormType))
                result = form->handle();
        });
        DllApplication = app;
        return result;
    } catch (...) {
        ui::reportException(std::current_exception());
        return 0;
    }
}

void FinalizeModule()
{
    delete DataLink_Ombrelin;
    DataLink_Ombrelin = nullptr;
}
