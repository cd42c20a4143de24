#pragma once
// What a screen of the module needs around it in a benchmark: a host folder of its own, the
// shared data module connected to the benchmark's database, and scripted message boxes.
#include "module/host/U_DataLink.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QTemporaryDir>

namespace bench {

struct Screen {
    explicit Screen(const QString& connectionString)
    {
        ui::setHostFolder(host.path());
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(connectionString);
    }
    ~Screen()
    {
        delete DataLink_Ombrelin;
        DataLink_Ombrelin = nullptr;
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
};

}  // namespace bench
