#include "module/host/U_iniParam.h"

#include "platform/ui/Host.h"
#include "platform/ui/IniFile.h"

#include <QFileInfo>

QString BarcodeMachineFlag;
QString MachineCount;
QString PortName;
QString PortDll;
QString MeterPresent;
QString MeterDll;

namespace {

const QString kSection = QStringLiteral("生产车间配置");

struct Key {
    const char16_t* name;
    QString* value;
    const char16_t* def;
};

const Key kKeys[] = {
    {u"卷条码机台标志", &BarcodeMachineFlag, u"1"},
    {u"机台个数", &MachineCount, u"1"},
    {u"端口号", &PortName, u"com1"},
    {u"端口Dll文件", &PortDll, u"JZCRS323C.DLL"},
    {u"码表是否存在", &MeterPresent, u"0"},
    {u"码表Dll文件", &MeterDll, u"JCYData.DLL"},
};

}  // namespace

QString WorkshopIniPath()
{
    return ui::hostPath(QStringLiteral("File.INI"));
}

bool WorkshopIniExists()
{
    return QFileInfo::exists(WorkshopIniPath());
}

void ReadWorkshopIni()
{
    const ui::IniFile ini(WorkshopIniPath());
    for (const Key& k : kKeys)
        *k.value = ini.readString(kSection, QString::fromUtf16(k.name), QString::fromUtf16(k.def));
}

// A new file holds the session's current values (empty on a station's first day, so it
// numbers and filters rolls under no machine mark until the workshop sets one); only the meter
// library is named, since the station loads it.
bool WriteWorkshopIni()
{
    MeterDll = QStringLiteral("JCYData.DLL");
    ui::IniFile ini(WorkshopIniPath());
    for (const Key& k : kKeys)
        ini.writeString(kSection, QString::fromUtf16(k.name), *k.value);
    return ini.save();
}
